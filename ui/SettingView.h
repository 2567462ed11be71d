#pragma once
// The settings screen: sound and vibration switches, the buttons to the sensitivity and
// language screens, the coin balance and the version, on the main interface root.
// Rows live under "List/Viewport/Content": "Sound", "Vibration", "Sensitivity", "Language".

#include <string>

#include "ui/ListView.h"
#include "ui/SetItemView.h"

namespace platform {
class Text;
}  // namespace platform

class SettingView : public ListView {
  public:
    platform::Text* soundLabel = nullptr;
    platform::Text* vibrationLabel = nullptr;
    platform::Text* sensitivityLabel = nullptr;
    platform::Text* languageLabel = nullptr;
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

  private:
    void ShowSwitch(std::string_view row, bool on);
    void PressSwitch(std::string_view row, bool& shownOn, uint16_t msgId);

    bool soundOn_ = true;
    bool vibrationOn_ = true;
};
