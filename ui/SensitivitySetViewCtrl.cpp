/*
 * Opens the sensitivity dialog on the stored value, lets the player try it in its own run state
 * and saves it on exit. The view holds the slider value while the dialog is up; SensExit compares
 * it with the profile and then disposes the dialog. Closing and disposing both put the run state
 * back to Wind.
 */
#include "ui/SensitivitySetViewCtrl.h"

#include "config/LanguageMgr.h"
#include "gameplay/GameLogic.h"
#include "music/AudioMgr.h"
#include "platform/core/Log.h"
#include "platform/uikit/Text.h"
#include "save/UserDataCtrl.h"

void SensitivitySetViewCtrl::ProcessEvent(const MessageBody& m) {
    if (m.msgId == MsgId(SensitivityMes::SensExit)) SensExit();
}

// A value above kMax comes back as kMax and is saved as such, so the next call finds nothing to
// correct and writes nothing.
float SensitivitySetViewCtrl::StoredMoveSpeed() {
    UserDataCtrl* user = UserDataCtrl::Instance();
    const float stored = user->data().moveSpeed;
    const float clamped = ClampSensitivity(stored);
    if (clamped != stored) {
        platform::Logf(platform::LogLevel::Warning, "Sensitivity",
                       "stored sensitivity {} outside {}..{}, now {}", stored, kMin, kMax, clamped);
        user->ChangeMoveSpeed(clamped);
        user->WriteData();
    }
    return clamped;
}

void SensitivitySetViewCtrl::OpenFrom() {
    ViewCtrl::OpenFrom();
    if (SensitivitySetView* view = GetSensitivityView()) view->SetSliderValue(StoredMoveSpeed());
    GameLogic::Instance()->SetState(GameState::SensitivitySet);
}

void SensitivitySetViewCtrl::CloseFrom() {
    ViewCtrl::CloseFrom();
    GameLogic::Instance()->SetState(GameState::Wind);
}

void SensitivitySetViewCtrl::DisposeFrom() {
    GameLogic::Instance()->SetState(GameState::Wind);
    ViewCtrl::DisposeFrom();
}

void SensitivitySetViewCtrl::SetLanguage() {
    SensitivitySetView* view = GetSensitivityView();
    if (!view) return;
    if (view->title)
        view->title->text = LanguageMgr::Instance()->GetString(LanguageID::sensitivity_sensitivity);
    if (auto* exit = view->FindCom<platform::Text>("bg/Close/Text"))
        exit->text = LanguageMgr::Instance()->GetString(LanguageID::button_back);
}

void SensitivitySetViewCtrl::SensExit() {
    AudioMgr::Instance()->BtnSoun();
    // Saving comes before DisposeFrom because the new value lives on the view. A slider moved away
    // and back to the stored value writes nothing.
    if (SensitivitySetView* view = GetSensitivityView()) {
        UserDataCtrl* user = UserDataCtrl::Instance();
        if (view->tempSliderValue != user->data().moveSpeed) {
            user->ChangeMoveSpeed(view->tempSliderValue);
            user->WriteData();
        }
    }
    DisposeFrom();
}
