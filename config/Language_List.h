#pragma once
// The languages offered on the language screen, in table order.

#include <array>
#include <cstdint>
#include <string>

#include "config/CsvBaseMgr.h"
#include "config/CsvField.h"
#include "frame/Singleton.h"

struct Language_List {
    int32_t id = 0;
    std::string Country;  // the language's own name as listed
    int32_t m_enum = 0;   // its Country code

    static constexpr std::string_view TypeName = "Language_List";
    static constexpr std::array<CsvField<Language_List>, 3> Fields() {
        return {{{"id", &Language_List::id},
                 {"Country", &Language_List::Country},
                 {"m_enum", &Language_List::m_enum}}};
    }
};

class LanguageListMgr : public CsvBaseMgr<Language_List>, public Utils::Singleton<LanguageListMgr> {
  protected:
    std::string filePath() const override { return "csv/Language_List"; }
};
