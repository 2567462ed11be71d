#pragma once
// The sensitivity dialog: edits the profile's weapon speed factor. While it is open the run
// state is SensitivitySet so the setting can be tried by dragging; leaving it restores Wind.
// The stored value is written only when the slider ends elsewhere.

#include <array>
#include <cstdint>

#include "frame/Messages.h"
#include "player/Sensitivity.h"
#include "ui/SensitivitySetView.h"
#include "ui/ViewCtrl.h"

class SensitivitySetViewCtrl : public ViewCtrl<SensitivitySetViewCtrl> {
  public:
    // The slider's range and the stored default.
    static constexpr float kMin = kSensitivityMin;
    static constexpr float kMax = kSensitivityMax;
    static constexpr float kDefault = kSensitivityDefault;

    SensitivitySetViewCtrl() { UIManager::RegisterView<SensitivitySetView>(UIView::SensitivitySetView); }

    UIView _UIType() const override { return UIView::SensitivitySetView; }
    std::span<const uint16_t> msgIds() const override { return kIds; }
    void ProcessEvent(const MessageBody& m) override;

    void OpenFrom() override;
    void CloseFrom() override;
    void DisposeFrom() override;
    void SetLanguage() override;

    SensitivitySetView* GetSensitivityView() const { return ViewAs<SensitivitySetView>(); }

    // The stored speed factor clamped to the slider's range; written back only when the
    // clamp changed it.
    static float StoredMoveSpeed();

  private:
    void SensExit();

    static constexpr std::array<uint16_t, 1> kIds = {static_cast<uint16_t>(SensitivityMes::SensExit)};
};
