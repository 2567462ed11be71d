#include "economy/EquipCoinsView.h"

#include "frame/CommonComs.h"
#include "frame/Messages.h"
#include "platform/uikit/Text.h"

platform::Node* EquipCoinsView::_root() const { return CommonComs::SecondUIRoot; }

void EquipCoinsView::InitCommponent() {
    describe = FindCom<platform::Text>("bg/Text");
    more = FindCom<platform::Text>("bg/Image/More");
    detailAds = FindCom<platform::Text>("bg/Detail/Ads");
    // Measured once: the dialog does not move after it is made.
    platform::Node* panel = Find("bg");
    if (platform::Node* from = Find("bg/Get"); from && panel)
        GoldShowPos = panel->LocalPosition() + from->LocalPosition();
    WireButton("bg/Get", static_cast<uint16_t>(EquipCoinsMes::EquipGetCoins));
    WireButton("bg/Close", static_cast<uint16_t>(EquipCoinsMes::EquipCoinClose));
}
