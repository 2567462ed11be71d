#pragma once
// The 21 interface languages, one for each translation column of "csv/Language": the code
// the game stores, the names a script or a tool may call it by and its BCP 47 tag for text
// shaping.

#include <optional>
#include <span>
#include <string_view>

#include "config/Country.h"

struct InterfaceLanguage {
    Country country;
    std::string_view name;    // the Country name ("Belarusian" stands for Russian)
    std::string_view column;  // the translation column ("Russian")
    std::string_view tag;     // BCP 47 ("ru")
};

std::span<const InterfaceLanguage> InterfaceLanguages();
// By Country name, column name or tag, ignoring case ("German", "de", "Russian", "Thai");
// none when it names no interface language.
std::optional<InterfaceLanguage> FindInterfaceLanguage(std::string_view name);
// The entry whose column a Country shows (Chinese for ChineseSimplified, English for codes
// without a column).
InterfaceLanguage InterfaceLanguageOf(Country country);
