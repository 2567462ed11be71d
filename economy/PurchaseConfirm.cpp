/*
 * Decides whether a purchase is both dearer than kMaxGold and affordable, and puts the question
 * that holds back the buying callback until it is answered.
 */
#include "economy/PurchaseConfirm.h"

#include <string>
#include <utility>

#include "config/EquipList.h"
#include "economy/WeaponTexts.h"
#include "gameplay/GameRunData.h"
#include "save/UserDataCtrl.h"
#include "ui/ConfirmViewCtrl.h"

bool PurchaseNeedsConfirm(int32_t price) {
    // A price equal to kMaxGold passes unasked; owning exactly the price counts as affordable.
    return price > GameRunData::kMaxGold && UserDataCtrl::Instance()->data().goldCount >= price;
}

void ConfirmPurchase(int32_t weaponId, int32_t price, std::function<void()> buy) {
    std::string name = WeaponTextsOf(weaponId).name;
    if (name.empty()) {
        // An empty name falls back to the table row's, or without a row to the id.
        const EquipList* row = EquipListMgr::Instance()->GetSingleData(weaponId);
        name = row ? row->equipName : std::to_string(weaponId);
    }
    ConfirmQuestion question{LanguageID::buy_confirm,
                             {std::move(name), std::to_string(price)},
                             LanguageID::import_confirm,
                             LanguageID::import_cancel};
    ConfirmViewCtrl::Instance()->Ask(std::move(question), std::move(buy));
}
