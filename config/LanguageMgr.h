#pragma once
// The interface texts in the language in use.

#include <string>

#include "config/Country.h"
#include "config/CsvBaseMgr.h"
#include "config/Language.h"
#include "config/LanguageID.h"
#include "frame/Singleton.h"

class LanguageMgr : public CsvBaseMgr<Language>, public Utils::Singleton<LanguageMgr> {
  public:
    // The language in use; English until start-up picks one.
    Country m_Country = Country::English;

    // The text of `languageID` in the column of `m_Country`. An empty cell gives an empty text
    // (no fall-back to English); a missing row gives an empty text and an error in the log.
    std::string GetString(LanguageID languageID);

    // The profile's language, or the device's when the profile stores 0 (the profile then
    // keeps 0 and so keeps following the device).
    void SetSystemLanguage();
    // Uses `_country` now and stores it in the profile for the next start.
    void SetCountry(Country _country);

  protected:
    std::string filePath() const override { return "csv/Language"; }
};
