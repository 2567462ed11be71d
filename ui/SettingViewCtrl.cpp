/*
 * Runs the settings screen on working copies of the sound, vibration and volume settings. OpenFrom
 * loads the copies and shows them, ProcessEvent changes them as messages arrive, and CloseFrom
 * hands them to AppSetDataCtrl. The first open and the first close belong to the boot's pre-build
 * and stop early, each guarded by its own flag. The sensitivity, language and timing screens are
 * opened from here but keep their own values.
 */
#include "ui/SettingViewCtrl.h"

#include <any>
#include <string>

#include "config/LanguageMgr.h"
#include "music/AudioMgr.h"
#include "platform/core/BuildInfo.h"
#include "platform/core/Log.h"
#include "platform/uikit/Text.h"
#include "save/AppSetDataCtrl.h"
#include "save/UserDataCtrl.h"
#include "services/AdvertMgr.h"
#include "ui/LanguageViewCtrl.h"
#include "ui/MainSwitch.h"
#include "ui/MainViewCtrl.h"
#include "ui/SensitivitySetViewCtrl.h"
#include "ui/SongViewCtrl.h"
#include "ui/TimingViewCtrl.h"

namespace {

// 0 (on) or 1 (off); anything else is logged and left as it was.
bool SwitchValue(const MessageBody& m, int& out) {
    if (const std::optional<int> v = m.IntAt(); v && (*v == 0 || *v == 1)) {
        out = *v;
        return true;
    }
    platform::Logf(platform::LogLevel::Warning, "Setting", "switch message {} without a 0 or 1 value",
                   m.msgId);
    return false;
}

void SetLabel(platform::Text* label, LanguageID id) {
    if (label) label->text = LanguageMgr::Instance()->GetString(id);
}

}  // namespace

void SettingViewCtrl::ProcessEvent(const MessageBody& m) {
    // Messages from other enums are compared by id first; only what is left is read as a
    // SettingMes.
    if (m.msgId == MsgId(SensitivityMes::OpenSensit)) {
        OpenSensit();
        return;
    }
    if (m.msgId == MsgId(TimingViewMes::Open)) {
        OpenTiming();
        return;
    }
    if (m.msgId == MsgId(VolumeMes::Music) || m.msgId == MsgId(VolumeMes::Effects)) {
        const std::optional<int> v = m.IntAt();
        // The missing value is tested before it is read. A rejected message, such as one with 101,
        // leaves both volumes as they were.
        if (!v || *v < 0 || *v > 100) {
            platform::Logf(platform::LogLevel::Warning, "Setting",
                           "volume message {} without a value from 0 to 100", m.msgId);
            return;
        }
        (m.msgId == MsgId(VolumeMes::Music) ? musicVolume : effectsVolume) = *v;
        // Heard while the finger moves; stored once, when the screen closes.
        AppSetDataCtrl::Instance()->PreviewVolumes(musicVolume, effectsVolume);
        return;
    }
    switch (static_cast<SettingMes>(m.msgId)) {
        case SettingMes::SettingClose:
            SettingClose();
            break;
        case SettingMes::Sound:
            AudioMgr::Instance()->BtnSoun();
            // Only the working copy changes here, and CloseFrom passes it on. The result can be
            // ignored because a bad message leaves the copy untouched.
            SwitchValue(m, sound);
            break;
        case SettingMes::Vibration:
            AudioMgr::Instance()->BtnSoun();
            SwitchValue(m, vibration);
            break;
        case SettingMes::OpenLanguage:
            OpenLanguage();
            break;
        default:
            break;
    }
}

void SettingViewCtrl::OpenFrom() {
    // The copies are loaded even on the pre-build open, ahead of the early return, so they hold
    // the stored values from the first call on.
    AppSetDataCtrl* settings = AppSetDataCtrl::Instance();
    sound = settings->Sound();
    vibration = settings->Vibration();
    musicVolume = settings->MusicVolume();
    effectsVolume = settings->EffectsVolume();
    ViewCtrl::OpenFrom();
    SettingView* view = GetSettingView();
    if (view) view->SetLanguageButtonVisible(true);
    if (firstOpen) {
        // The boot's pre-build: the screen is made and nothing else happens.
        firstOpen = false;
        return;
    }
    if (view) {
        if (view->versionText) view->versionText->text = std::string("v") + platform::BuildVersion();
        // The stored value counts the other way round from the switch: 0 means on, so 0 becomes
        // true here.
        view->SetSoundSwitch(sound == 0);
        view->SetVibrationSwitch(vibration == 0);
        view->SetVolumes(musicVolume, effectsVolume);
        if (view->goldText) view->goldText->text = std::to_string(UserDataCtrl::Instance()->GetAllGold());
        view->PlayListAnmation();
    }
    IsSettingWnd = true;
    // Replaces the page the player came from. Arriving from the weapon shop, the coin button would
    // otherwise still open the shop's coin dialog.
    MainViewCtrl::Instance()->SetMianSwitch(MainSwitch::Setting);
    // The boot's pre-build (before the first close) is no visit: it asks for no banner.
    if (!firstClose) AdvertMgr::Instance()->WatchBanner();
}

void SettingViewCtrl::CloseFrom() {
    ViewCtrl::CloseFrom();
    // The first close only hides the screen: it saves nothing and leaves the banner alone. From
    // the second close on, the lines below run.
    if (firstClose) {
        firstClose = false;
        return;
    }
    AdvertMgr::Instance()->HideBanner();
    AppSetDataCtrl::Instance()->SetSoundAndVibration(sound, vibration, true);
    // PreviewVolumes has already made the volumes audible; this is the one place here that stores
    // them.
    AppSetDataCtrl::Instance()->SetVolumes(musicVolume, effectsVolume);
}

void SettingViewCtrl::SetLanguage() {
    SettingView* view = GetSettingView();
    if (!view) return;
    SetLabel(view->soundLabel, LanguageID::setting_sound);
    SetLabel(view->vibrationLabel, LanguageID::setting_vibration);
    SetLabel(view->sensitivityLabel, LanguageID::setting_sensitivity);
    SetLabel(view->languageLabel, LanguageID::setting_language);
    SetLabel(view->musicLabel, LanguageID::setting_music);
    SetLabel(view->effectsLabel, LanguageID::setting_effects);
    SetLabel(view->timingLabel, LanguageID::setting_timing);
    // Right-to-left languages read the labels from the right.
    const Country c = LanguageMgr::Instance()->m_Country;
    const bool rtl = c == Country::Arabic || c == Country::Farsi;
    // Both directions are assigned, so changing from Arabic back to a left-to-right language also
    // restores the left alignment.
    for (platform::Text* label :
         {view->soundLabel, view->vibrationLabel, view->sensitivityLabel, view->languageLabel,
          view->musicLabel, view->effectsLabel, view->timingLabel})
        if (label)
            label->alignment = rtl ? platform::TextAnchor::MiddleRight : platform::TextAnchor::MiddleLeft;
}

// The order matters. CloseFrom saves first; the menu then opens while mainSwitch is still Setting,
// which keeps the stand weapon hidden; SettingBack needs the opened view to mark "Music". That
// marking sends no message, so the song list, closed on the way into the settings, is opened
// directly.
void SettingViewCtrl::SettingClose() {
    AudioMgr::Instance()->BtnSoun();
    CloseFrom();
    MainViewCtrl::Instance()->OpenFrom();
    MainViewCtrl::Instance()->SettingBack();
    SongViewCtrl::Instance()->OpenFrom();
    IsSettingWnd = false;
}

// The settings screen is not closed for this dialog, so its working copies stay in use and are
// handed over only when it closes itself.
void SettingViewCtrl::OpenSensit() {
    AudioMgr::Instance()->BtnSoun();
    SensitivitySetViewCtrl::Instance()->OpenFrom();
}

void SettingViewCtrl::OpenLanguage() { LanguageViewCtrl::Instance()->OpenFrom(); }

void SettingViewCtrl::OpenTiming() {
    AudioMgr::Instance()->BtnSoun();
    TimingViewCtrl::Instance()->OpenFrom();
}
