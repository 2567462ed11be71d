#pragma once
// The settings screen's logic. Switch presses are held here while the screen is open and
// saved once when it closes, and only when a value differs from the stored one. The screen
// is opened and closed once at boot to pre-build it; that pair does no other work.

#include <array>
#include <cstdint>

#include "frame/Messages.h"
#include "ui/SettingView.h"
#include "ui/ViewCtrl.h"

class SettingViewCtrl : public ViewCtrl<SettingViewCtrl> {
  public:
    SettingViewCtrl() { UIManager::RegisterView<SettingView>(UIView::SettingView); }

    // Pending values, 0 = on, 1 = off.
    int sound = 0;
    int vibration = 0;
    int musicVolume = 100;  // 0 to 100, heard at once, stored when the screen closes
    int effectsVolume = 100;
    // Set while the screen is open after the boot-time pre-build; the menu music waits.
    bool IsSettingWnd = false;
    bool firstOpen = true;
    bool firstClose = true;

    UIView _UIType() const override { return UIView::SettingView; }
    std::span<const uint16_t> msgIds() const override { return kIds; }
    void ProcessEvent(const MessageBody& m) override;

    void OpenFrom() override;
    void CloseFrom() override;
    void SetLanguage() override;

    SettingView* GetSettingView() const { return ViewAs<SettingView>(); }

  private:
    void SettingClose();
    void OpenSensit();
    void OpenLanguage();
    void OpenTiming();

    static constexpr std::array<uint16_t, 8> kIds = {
        static_cast<uint16_t>(SettingMes::SettingClose),   static_cast<uint16_t>(SettingMes::Vibration),
        static_cast<uint16_t>(SettingMes::Sound),          static_cast<uint16_t>(SettingMes::OpenLanguage),
        static_cast<uint16_t>(SensitivityMes::OpenSensit), static_cast<uint16_t>(TimingViewMes::Open),
        static_cast<uint16_t>(VolumeMes::Music),           static_cast<uint16_t>(VolumeMes::Effects)};
};
