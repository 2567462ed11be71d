#include "economy/CoinsView.h"

#include "economy/EquipViewCtrl.h"
#include "frame/CommonComs.h"
#include "frame/Messages.h"
#include "platform/uikit/Text.h"

platform::Node* CoinsView::_root() const { return CommonComs::SecondUIRoot; }

void CoinsView::InitCommponent() {
    describe = FindCom<platform::Text>("bg/Text");
    // Measured once: the dialog does not move after it is made.
    platform::Node* panel = Find("bg");
    // The icon's position is relative to bg, so the sum is in the space of bg's parent.
    if (platform::Node* from = Find("bg/Icon"); from && panel)
        GoldShowPos = panel->LocalPosition() + from->LocalPosition();
    WireButton("bg/Get", static_cast<uint16_t>(CoinsMes::GetCoins));
    WireButton("bg/Close", static_cast<uint16_t>(CoinsMes::CoinClose));
}

void CoinsView::DisposeFrom() {
    ViewBase::DisposeFrom();
    // The stand weapon comes back only over the shop page it stands on.
    EquipViewCtrl::RestoreStand();
}
