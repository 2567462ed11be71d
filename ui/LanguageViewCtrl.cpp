/*
 * Keeps the language in use, the check mark in the list and the saved profile in step. Start-up
 * goes through SetCheckLanguage, which replaces a code the table does not offer; later a row press
 * arrives as a message and goes on to ChangeLanguage. LastEnum is static and does not depend on
 * the view, so each OpenFrom can rebuild the rows and mark the right one.
 */
#include "ui/LanguageViewCtrl.h"

#include <any>

#include "config/LanguageMgr.h"
#include "config/Language_List.h"
#include "platform/core/Log.h"
#include "platform/uikit/Text.h"
#include "save/UserDataCtrl.h"
#include "ui/LanguageRelabel.h"

namespace {

bool Offered(int code) {
    for (const Language_List* row : LanguageListMgr::Instance()->GetData())
        if (row->m_enum == code) return true;
    return false;
}

}  // namespace

void LanguageViewCtrl::ProcessEvent(const MessageBody& m) {
    switch (static_cast<LanguageMes>(m.msgId)) {
        case LanguageMes::SetLanguage: {
            if (const std::optional<int> code = m.IntAt()) {
                ChangeLanguage(*code);
            } else {
                platform::Logf(platform::LogLevel::Warning, "Language", "language switch without a code");
            }
            break;
        }
        case LanguageMes::Close:
            DisposeFrom();
            break;
        default:
            break;
    }
}

void LanguageViewCtrl::OpenFrom() {
    ViewCtrl::OpenFrom();
    LanguageView* view = GetLanguageView();
    if (!view) return;
    // FillList makes new, unchecked rows, so the mark and the scroll position have to be set after
    // it.
    view->FillList();
    if (LanguageItem* item = view->ItemOf(LastEnum)) item->SetCheck(true);
    view->ShowItem(LastEnum);
}

void LanguageViewCtrl::SetLanguage() {
    LanguageView* view = GetLanguageView();
    if (view && view->title)
        view->title->text = LanguageMgr::Instance()->GetString(LanguageID::language_language);
}

void LanguageViewCtrl::SetCheckLanguage(Country country) {
    const int code = static_cast<int>(country);
    const std::vector<Language_List*> rows = LanguageListMgr::Instance()->GetData();
    // An empty table has no first row to fall back on, so the code is kept as given and front()
    // below is not reached.
    if (Offered(code) || rows.empty()) {
        LastEnum = code;
        return;
    }
    const int first = rows.front()->m_enum;
    LanguageMgr* lang = LanguageMgr::Instance();
    if (UserDataCtrl::Instance()->GetLanguage() != 0) {
        // The profile names a language no longer offered: the list's first replaces it.
        platform::Logf(platform::LogLevel::Warning, "Language", "stored language {} is not offered; using {}",
                       code, first);
        lang->SetCountry(static_cast<Country>(first));
        UserDataCtrl::Instance()->WriteData();
    } else {
        // Following a device language that is not offered: shown as the first, the profile
        // keeps following the device.
        platform::Logf(platform::LogLevel::Info, "Language", "device language {} is not offered; using {}",
                       code, first);
        // The field is assigned directly and nothing is saved here, in contrast to the branch
        // above.
        lang->m_Country = static_cast<Country>(first);
    }
    LastEnum = first;
}

void LanguageViewCtrl::ChangeLanguage(int enumID) {
    if (enumID == LastEnum) return;
    if (!Offered(enumID)) {
        platform::Logf(platform::LogLevel::Warning, "Language", "language {} is not offered", enumID);
        return;
    }
    // The old row is found through LastEnum, so the marks must move before LastEnum is overwritten
    // below. Without a view there are no marks to move, and the switch still goes ahead.
    if (LanguageView* view = GetLanguageView()) {
        if (LanguageItem* item = view->ItemOf(enumID)) item->SetCheck(true);
        if (LanguageItem* item = view->ItemOf(LastEnum)) item->SetCheck(false);
    }
    // The country is set before RelabelAll runs, because the screens then read their texts from
    // LanguageMgr.
    LanguageMgr::Instance()->SetCountry(static_cast<Country>(enumID));
    UserDataCtrl::Instance()->WriteData();
    LastEnum = enumID;
    // Every created screen takes the new texts now, this one and the settings included.
    LanguageRelabel::RelabelAll();
}
