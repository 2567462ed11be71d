/*
 * Finds the settings widgets by path and turns presses and slider moves into messages; storing the
 * settings is left to the receiver. InitCommponent does the lookups and the wiring. After that the
 * setters show stored values without sending anything, while PressSwitch and the slider listeners
 * update the display first and then send the new value.
 */
#include "ui/SettingView.h"

#include <cmath>
#include <string>
#include <tuple>

#include "frame/CommonComs.h"
#include "frame/MessageCtrl.h"
#include "frame/Messages.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/Text.h"

namespace {

constexpr std::string_view kRows = "List/Viewport/Content/";

// RowPath("Sound", "Switch/On") gives "List/Viewport/Content/Sound/Switch/On". An empty child
// gives the row itself, without a trailing slash.
std::string RowPath(std::string_view row, std::string_view child) {
    std::string path(kRows);
    path += row;
    if (!child.empty()) {
        path += '/';
        path += child;
    }
    return path;
}

}  // namespace

platform::Node* SettingView::_root() const { return CommonComs::MainUIRoot; }

void SettingView::InitCommponent() {
    soundLabel = FindCom<platform::Text>(RowPath("Sound", "Text"));
    vibrationLabel = FindCom<platform::Text>(RowPath("Vibration", "Text"));
    sensitivityLabel = FindCom<platform::Text>(RowPath("Sensitivity", "Text"));
    languageLabel = FindCom<platform::Text>(RowPath("Language", "Text"));
    musicLabel = FindCom<platform::Text>(RowPath("Music", "Text"));
    effectsLabel = FindCom<platform::Text>(RowPath("Effects", "Text"));
    timingLabel = FindCom<platform::Text>(RowPath("Timing", "Text"));
    musicSlider = FindCom<platform::Slider>(RowPath("Music", "Slider"));
    effectsSlider = FindCom<platform::Slider>(RowPath("Effects", "Slider"));
    versionText = FindCom<platform::Text>("Version");
    goldText = FindCom<platform::Text>("Top/Gold/goldText");

    // Cleared so that running the setup again does not list a row twice.
    lists.clear();
    int index = 0;
    for (std::string_view row :
         {"Sound", "Music", "Effects", "Vibration", "Sensitivity", "Language", "Timing"}) {
        if (platform::Node* n = Find(RowPath(row, "")))
            lists.push_back(std::make_shared<SetItemView>(n, index));
        // Counts missing rows too, so the others keep their place: without "Effects", "Vibration"
        // still gets index 3.
        ++index;
    }

    if (auto* b = FindCom<platform::Button>(RowPath("Sound", "Switch")))
        b->onClick.AddListener([this] { PressSwitch("Sound", soundOn_, MsgId(SettingMes::Sound)); });
    if (auto* b = FindCom<platform::Button>(RowPath("Vibration", "Switch")))
        b->onClick.AddListener(
            [this] { PressSwitch("Vibration", vibrationOn_, MsgId(SettingMes::Vibration)); });
    WireButton(RowPath("Sensitivity", ""), MsgId(SensitivityMes::OpenSensit));
    WireButton(RowPath("Language", ""), MsgId(SettingMes::OpenLanguage));
    WireButton(RowPath("Timing", ""), MsgId(TimingViewMes::Open));
    for (auto [slider, row, id] : {std::tuple{musicSlider, "Music", MsgId(VolumeMes::Music)},
                                   std::tuple{effectsSlider, "Effects", MsgId(VolumeMes::Effects)}}) {
        if (!slider) continue;
        // The range is set before the listener is added, so a value change it causes sends no
        // message. It also matches the 0 to 100 that the receiver accepts.
        slider->SetMinValue(0.0f);
        slider->SetMaxValue(100.0f);
        slider->onValueChanged.AddListener([this, row = std::string_view(row), id = id](float v) {
            // Rounds to the nearest whole number, halves upwards in this range: 49.5 is shown and
            // sent as 50.
            const int value = static_cast<int>(std::lround(v));
            ShowVolume(row, value);
            MessageSend::Send(id, {value});
        });
    }
    WireButton("Top/Close", MsgId(SettingMes::SettingClose));
    WireButton("Top/Gold", MsgId(MainMes::AddGoldClick));
}

void SettingView::SetSoundSwitch(bool on) {
    soundOn_ = on;
    ShowSwitch("Sound", on);
}

void SettingView::SetVibrationSwitch(bool on) {
    vibrationOn_ = on;
    ShowSwitch("Vibration", on);
}

void SettingView::SetLanguageButtonVisible(bool visible) {
    if (platform::Node* n = Find(RowPath("Language", ""))) n->SetActive(visible);
}

// The silent setters do not run the slider listeners, so the numbers on the handles have to be
// updated here as well.
void SettingView::SetVolumes(int music, int effects) {
    if (musicSlider) musicSlider->SetValueWithoutNotify(static_cast<float>(music));
    if (effectsSlider) effectsSlider->SetValueWithoutNotify(static_cast<float>(effects));
    ShowVolume("Music", music);
    ShowVolume("Effects", effects);
}

void SettingView::ShowVolume(std::string_view row, int value) {
    if (auto* text = FindCom<platform::Text>(RowPath(row, "Slider/Handle Slide Area/Handle/Text")))
        text->text = std::to_string(value);
}

void SettingView::ShowSwitch(std::string_view row, bool on) {
    if (platform::Node* n = Find(RowPath(row, "Switch/On"))) n->SetActive(on);
    if (platform::Node* n = Find(RowPath(row, "Switch/Off"))) n->SetActive(!on);
}

// Works on the caller's field through the reference. With the switch shown on, the value is 1, the
// field turns false, the "Off" node appears and 1 is sent; the next press sends 0.
void SettingView::PressSwitch(std::string_view row, bool& shownOn, uint16_t msgId) {
    // The payload is the new stored value: 1 switches off, 0 switches on.
    const int value = shownOn ? 1 : 0;
    shownOn = !shownOn;
    ShowSwitch(row, shownOn);
    MessageSend::Send(msgId, {value});
}
