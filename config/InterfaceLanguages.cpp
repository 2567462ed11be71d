/*
 * Holds the fixed list of interface languages and answers two lookups over it, one by text and one
 * by Country code. The text lookup tries name, column and tag of each entry before two extra
 * aliases. The code lookup goes through Language::Column, so codes that share a column share an
 * entry. Both return a copy, while InterfaceLanguages() gives a view of the static array.
 */
#include "config/InterfaceLanguages.h"

#include <array>
#include <cctype>

#include "config/Language.h"

namespace {

// Positions matter: entries 1 and 20 are returned by index for the aliases and entry 0 is the
// fallback, so Chinese, BahasaMelayu and English must keep their places.
constexpr std::array<InterfaceLanguage, 21> kLanguages{{
    {Country::English, "English", "English", "en"},
    {Country::Chinese, "Chinese", "Chinese", "zh"},
    {Country::Ukrainian, "Ukrainian", "Ukrainian", "uk"},
    {Country::Belarusian, "Belarusian", "Russian", "ru"},
    {Country::Hungarian, "Hungarian", "hun", "hu"},
    {Country::Indonesian, "Indonesian", "Indonesian", "id"},
    {Country::Turkish, "Turkish", "Turkish", "tr"},
    {Country::German, "German", "German", "de"},
    {Country::Italian, "Italian", "Italian", "it"},
    {Country::Japanese, "Japanese", "Japanese", "ja"},
    {Country::French, "French", "French", "fr"},
    {Country::Polish, "Polish", "polish", "pl"},
    {Country::Farsi, "Farsi", "Persian", "fa"},
    {Country::Thailanguage, "Thailanguage", "Thai", "th"},
    {Country::Romanian, "Romanian", "Romanian", "ro"},
    {Country::Portuguese, "Portuguese", "Portuguese", "pt"},
    {Country::Spanish, "Spanish", "Spanish", "es"},
    {Country::Vietnamese, "Vietnamese", "Vietnamese", "vi"},
    {Country::Arabic, "Arabic", "Arabic", "ar"},
    {Country::Korean, "Korean", "Korean", "ko"},
    {Country::BahasaMelayu, "BahasaMelayu", "Malaysian", "ms"},
}};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower needs a value that fits unsigned char; a byte of a non-ASCII name can be
        // negative as plain char, hence the cast.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::span<const InterfaceLanguage> InterfaceLanguages() { return kLanguages; }

std::optional<InterfaceLanguage> FindInterfaceLanguage(std::string_view name) {
    for (const InterfaceLanguage& l : kLanguages) {
        if (SameIgnoringCase(name, l.name) || SameIgnoringCase(name, l.column) ||
            SameIgnoringCase(name, l.tag)) {
            return l;
        }
    }
    // The names players know the three odd ones by.
    if (SameIgnoringCase(name, "Malay")) return kLanguages[20];
    if (SameIgnoringCase(name, "ChineseSimplified")) return kLanguages[1];
    return std::nullopt;
}

InterfaceLanguage InterfaceLanguageOf(Country country) {
    const auto column = Language::Column(country);
    for (const InterfaceLanguage& l : kLanguages) {
        // Compares pointers to members, not texts: ChineseSimplified gives the Chinese column and
        // so returns entry 1.
        if (Language::Column(l.country) == column) return l;
    }
    return kLanguages[0];
}
