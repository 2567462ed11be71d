#pragma once
// The coin offer dialog: opened whenever a song, weapon or revive costs more coins than the
// player has (nothing is charged then), and by the main menu's coin button outside the shop.
// "Get" asks for a rewarded ad paying 200 coins; "Close" destroys the dialog.

#include <glm/glm.hpp>

#include <array>
#include <cstdint>

#include "economy/CoinsView.h"
#include "frame/Messages.h"
#include "ui/ViewCtrl.h"

class CoinsViewCtrl : public ViewCtrl<CoinsViewCtrl> {
  public:
    // The coins one "Get" asks the ad for.
    static constexpr int kRewardCoins = 200;

    CoinsViewCtrl() { UIManager::RegisterView<CoinsView>(UIView::CoinsView); }

    UIView _UIType() const override { return UIView::CoinsView; }
    std::span<const uint16_t> msgIds() const override { return kIds; }
    void ProcessEvent(const MessageBody& m) override;

    // Opens the dialog and hides the weapon preview.
    void OpenFrom() override;
    void SetLanguage() override;

    // The start of the reward coins' flight (the view's GoldShowPos); zero without a view.
    glm::vec3 GetRectGoldPos() const;
    CoinsView* GetCoinsView() const { return ViewAs<CoinsView>(); }

  private:
    // "Get": button sound, banner hidden, a rewarded ad for `amount` coins.
    void GetCoins(int amount);
    // "Close": button sound, banner hidden, the dialog destroyed.
    void CoinClose();

    static constexpr std::array<uint16_t, 2> kIds = {static_cast<uint16_t>(CoinsMes::GetCoins),
                                                     static_cast<uint16_t>(CoinsMes::CoinClose)};
};
