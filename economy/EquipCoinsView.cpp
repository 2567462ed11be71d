/*
 * Puts the shop's coin offer on the second UI root, looks up its texts and turns its two buttons
 * into EquipCoinsMes messages, which EquipCoinsViewCtrl answers; a missing "Get" leaves
 * GoldShowPos at its zero default.
 */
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
    if (platform::Node* get = Find("Get")) GoldShowPos = get->LocalPosition();
    WireButton("Get", static_cast<uint16_t>(EquipCoinsMes::EquipGetCoins));
    WireButton("bg/Close", static_cast<uint16_t>(EquipCoinsMes::EquipCoinClose));
}
