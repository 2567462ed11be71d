#pragma once
// The ad units: row 0 rewarded, row 1 banner, row 2 interstitial.

#include <array>
#include <string>

#include "config/CsvBaseMgr.h"
#include "config/CsvField.h"
#include "frame/Singleton.h"

struct ADSID {
    std::string id;  // the row key as text
    std::string type;
    std::string adsid;  // the unit identifier, trimmed

    static constexpr std::string_view TypeName = "ADSID";
    static constexpr std::array<CsvField<ADSID>, 3> Fields() {
        return {{{"id", &ADSID::id}, {"type", &ADSID::type}, {"adsid", &ADSID::adsid}}};
    }
};

class ADSMgr : public CsvBaseMgr<ADSID>, public Utils::Singleton<ADSMgr> {
  protected:
    std::string filePath() const override { return "csv/ADSID"; }
};
