#pragma once
// The coin offer opened by the main menu's coin button while the weapon shop is the page in
// front. "Get" asks for a rewarded ad paying 200 coins; "Close" destroys the dialog. The weapon
// preview stays as it is.

#include <glm/glm.hpp>

#include <array>
#include <cstdint>

#include "economy/EquipCoinsView.h"
#include "frame/Messages.h"
#include "ui/ViewCtrl.h"

class EquipCoinsViewCtrl : public ViewCtrl<EquipCoinsViewCtrl> {
  public:
    static constexpr int kRewardCoins = 200;

    EquipCoinsViewCtrl() { UIManager::RegisterView<EquipCoinsView>(UIView::EquipCoinsView); }

    UIView _UIType() const override { return UIView::EquipCoinsView; }
    std::span<const uint16_t> msgIds() const override { return kIds; }
    void ProcessEvent(const MessageBody& m) override;
    void SetLanguage() override;

    // Fills the detail texts; −1 (the only value used) gives the default ones.
    void ShowDetail(int index);
    glm::vec3 GetRectGoldPos() const;
    EquipCoinsView* GetEquipCoinsView() const { return ViewAs<EquipCoinsView>(); }

  private:
    void EquipGetCoins(int amount);
    void EquipCoinClose();

    static constexpr std::array<uint16_t, 2> kIds = {static_cast<uint16_t>(EquipCoinsMes::EquipGetCoins),
                                                     static_cast<uint16_t>(EquipCoinsMes::EquipCoinClose)};
};
