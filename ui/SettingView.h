#pragma once
// The settings screen: sound and vibration switches, the music and effects volume sliders,
// the buttons to the sensitivity, language and audio timing screens, the coin balance and the
// version, on the main interface root. Rows live under "List/Viewport/Content": "Sound",
// "Music", "Effects", "Vibration", "Sensitivity", "Language", "Timing".

#include <string>

#include "ui/ListView.h"
#include "ui/SetItemView.h"

namespace platform {
class Slider;
class Text;
}  // namespace platform

class SettingView : public ListView {
  public:
    platform::Text* soundLabel = nullptr;
    platform::Text* vibrationLabel = nullptr;
    platform::Text* sensitivityLabel = nullptr;
    platform::Text* languageLabel = nullptr;
    platform::Text* musicLabel = nullptr;
    platform::Text* effectsLabel = nullptr;
    platform::Text* timingLabel = nullptr;
    platform::Slider* musicSlider = nullptr;
    platform::Slider* effectsSlider = nullptr;
    platform::Text* versionText = nullptr;
    platform::Text* goldText = nullptr;

    std::string _path() const override { return "Prefabs/UI/SetUI/SettingView"; }
    platform::Node* _root() const override;
    UIView _UIType() const override { return UIView::SettingView; }
    void InitCommponent() override;

    // A switch shows "on" or "off"; pressing it sends its message with the new value
    // (0 = on, 1 = off).
    void SetSoundSwitch(bool on);
    void SetVibrationSwitch(bool on);
    bool SoundShownOn() const { return soundOn_; }
    bool VibrationShownOn() const { return vibrationOn_; }
    void SetLanguageButtonVisible(bool visible);
    // Moves a slider without it counting as a change (0 to 100).
    void SetVolumes(int music, int effects);

  private:
    void ShowSwitch(std::string_view row, bool on);
    void PressSwitch(std::string_view row, bool& shownOn, uint16_t msgId);
    void ShowVolume(std::string_view row, int value);

    bool soundOn_ = true;
    bool vibrationOn_ = true;
};
