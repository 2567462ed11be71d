/*
 * Runs the coin offer of the weapon shop: it fills the texts of the view and answers its two
 * buttons, either by asking AdvertMgr for a rewarded ad or by disposing the dialog. The text and
 * position methods can be called without a view; they then do nothing or give zero.
 */
#include "economy/EquipCoinsViewCtrl.h"

#include "config/LanguageMgr.h"
#include "music/AudioMgr.h"
#include "music/ShotName.h"
#include "platform/uikit/Text.h"
#include "services/AdvertMgr.h"

void EquipCoinsViewCtrl::ProcessEvent(const MessageBody& m) {
    switch (static_cast<EquipCoinsMes>(m.msgId)) {
        case EquipCoinsMes::EquipGetCoins:
            EquipGetCoins(m.IntAt().value_or(kRewardCoins));
            break;
        case EquipCoinsMes::EquipCoinClose:
            EquipCoinClose();
            break;
        default:
            break;
    }
}

void EquipCoinsViewCtrl::SetLanguage() {
    EquipCoinsView* view = GetEquipCoinsView();
    if (!view) return;
    if (view->describe) view->describe->text = LanguageMgr::Instance()->GetString(LanguageID::coins_coins);
    if (auto* get = view->FindCom<platform::Text>("Get/Text"))
        get->text = LanguageMgr::Instance()->GetString(LanguageID::coins_get);
    if (view->more) view->more->text = LanguageMgr::Instance()->GetString(LanguageID::coins_morecoins);
    // The detail line is translated text too, so it is refilled along with the others.
    ShowDetail(-1);
}

void EquipCoinsViewCtrl::ShowDetail(int index) {
    EquipCoinsView* view = GetEquipCoinsView();
    // An index other than −1 leaves the present text as it is.
    if (!view || index != -1) return;
    if (view->detailAds)
        view->detailAds->text = LanguageMgr::Instance()->GetString(LanguageID::coins_description);
}

glm::vec3 EquipCoinsViewCtrl::GetRectGoldPos() const {
    const EquipCoinsView* view = GetEquipCoinsView();
    return view ? view->GoldShowPos : glm::vec3(0.0f);
}

void EquipCoinsViewCtrl::EquipGetCoins(int amount) {
    AudioMgr::Instance()->PlayOneShot(ShotName::Btn1);
    AdvertMgr::Instance()->HideBanner();
    // The reward type is EquipGold, not the Gold that CoinsViewCtrl asks for, although both
    // default to 200 coins. The dialog stays open after the request.
    AdvertMgr::Instance()->UserChoseToWatchAd(ADRewardType::EquipGold, amount);
}

void EquipCoinsViewCtrl::EquipCoinClose() {
    AudioMgr::Instance()->PlayOneShot(ShotName::Btn1);
    AdvertMgr::Instance()->HideBanner();
    DisposeFrom();
}
