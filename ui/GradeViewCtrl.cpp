/*
 * Runs the rating dialog from opening to closing. OpenFrom hides the weapon preview, the button
 * messages arrive in ProcessEvent, and both answers end in Leave, which removes the dialog before
 * it restores the weapon stand and the menu music. The refusal is also written to the grade data
 * on the way.
 */
#include "ui/GradeViewCtrl.h"

#include <string>

#include "config/LanguageMgr.h"
#include "economy/EquipViewCtrl.h"
#include "platform/core/Log.h"
#include "platform/device/AppStore.h"
#include "platform/uikit/Text.h"
#include "player/Equip.h"
#include "player/PreviewEquip.h"
#include "save/GradeDataCtrl.h"
#include "ui/MainBGViewCtrl.h"

namespace {
constexpr std::string_view kTag = "Grade";

void SetText(platform::Text* text, LanguageID id) {
    if (text) text->text = LanguageMgr::Instance()->GetString(id);
}
}  // namespace

GradeViewCtrl::GradeViewCtrl() { UIManager::RegisterView<GradeView>(UIView::GradeView); }

void GradeViewCtrl::OpenFrom() {
    ViewCtrl::OpenFrom();
    PreviewEquip::Instance()->HideEquip();
}

// A language switch can reach this controller while it has no view, hence the early return;
// SetText likewise skips a label that was not found.
void GradeViewCtrl::SetLanguage() {
    GradeView* view = GetGradeView();
    if (!view) return;
    SetText(view->tip, LanguageID::comment_title);
    SetText(view->des, LanguageID::comment_description);
    SetText(view->GoText, LanguageID::button_comment);
    SetText(view->NOText, LanguageID::button_nothanks);
}

void GradeViewCtrl::ProcessEvent(const MessageBody& message) {
    switch (message.msgId) {
        case MsgId(GradeMes::GoToEvaluate):
            GoToEvaluate();
            break;
        case MsgId(GradeMes::NoThanks):
            NoThanks();
            break;
        default:
            break;
    }
}

void GradeViewCtrl::GoToEvaluate() {
    std::string error;
    if (!platform::OpenAppStorePage(error)) {
        // A device without a store: the dialog goes as if the page had opened.
        platform::Logf(platform::LogLevel::Warning, kTag, "store page not opened: {}", error);
    }
    Leave();
}

void GradeViewCtrl::NoThanks() {
    GradeDataCtrl* grade = GradeDataCtrl::Instance();
    // Close comes before WriteData so that the save includes the refusal.
    grade->Close();
    grade->WriteData();
    Leave();
}

void GradeViewCtrl::Leave() {
    DisposeFrom();
    EquipViewCtrl::RestoreStand();
    MainBGViewCtrl::Instance()->PlayBGMusic();
}
