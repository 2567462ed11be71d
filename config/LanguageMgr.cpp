/*
 * Settles the language in use and serves texts in it. GetString reads m_Country on each call, so a
 * change shows at the next call, while texts already returned stay as they were.
 */
#include "config/LanguageMgr.h"

#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "save/UserDataCtrl.h"
#include "ui/LanguageViewCtrl.h"

std::string LanguageMgr::GetString(LanguageID languageID) {
    const Language* row = GetSingleData(static_cast<int32_t>(languageID));
    if (row == nullptr) {
        platform::Logf(platform::LogLevel::Error, "Language", "no text for id {}",
                       static_cast<int32_t>(languageID));
        return {};
    }
    // Column() has a default, so an unknown code in m_Country reads the English text here.
    return row->*Language::Column(m_Country);
}

void LanguageMgr::SetSystemLanguage() {
    UserDataCtrl* user = UserDataCtrl::Instance();
    const int stored = user->GetLanguage();
    if (stored != 0) {
        m_Country = static_cast<Country>(stored);
    } else {
        m_Country = static_cast<Country>(platform::DeviceLanguageCode());
        user->SetLanguage(0);
    }
    platform::Logf(platform::LogLevel::Info, "Language", "language {} (profile {})",
                   static_cast<int32_t>(m_Country), stored);
    // Has to follow both branches, because it passes on the m_Country they settle.
    LanguageViewCtrl::SetCheckLanguage(m_Country);
}

void LanguageMgr::SetCountry(Country _country) {
    m_Country = _country;
    UserDataCtrl::Instance()->SetLanguage(static_cast<int>(_country));
}
