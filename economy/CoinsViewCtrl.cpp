/*
 * Answers the two button messages of the coin offer: one asks AdvertMgr for a rewarded ad and
 * leaves the dialog up, the other disposes it. Opening hides the weapon preview and the view's own
 * DisposeFrom shows it again, so the two have to stay paired.
 */
#include "economy/CoinsViewCtrl.h"

#include "config/LanguageMgr.h"
#include "music/AudioMgr.h"
#include "music/ShotName.h"
#include "platform/core/Log.h"
#include "platform/uikit/Text.h"
#include "player/Equip.h"
#include "player/PreviewEquip.h"
#include "services/AdvertMgr.h"

void CoinsViewCtrl::ProcessEvent(const MessageBody& m) {
    switch (static_cast<CoinsMes>(m.msgId)) {
        case CoinsMes::GetCoins:
            // When the message yields no int, the amount falls back to 200.
            GetCoins(m.IntAt().value_or(kRewardCoins));
            break;
        case CoinsMes::CoinClose:
            CoinClose();
            break;
        default:
            break;
    }
}

void CoinsViewCtrl::OpenFrom() {
    PreviewEquip::Instance()->HideEquip();
    ViewCtrl::OpenFrom();
}

void CoinsViewCtrl::SetLanguage() {
    CoinsView* view = GetCoinsView();
    if (!view) return;
    if (view->describe) view->describe->text = LanguageMgr::Instance()->GetString(LanguageID::coins_coins);
    if (auto* get = view->FindCom<platform::Text>("bg/Get/Text"))
        get->text = LanguageMgr::Instance()->GetString(LanguageID::coins_get);
}

glm::vec3 CoinsViewCtrl::GetRectGoldPos() const {
    const CoinsView* view = GetCoinsView();
    return view ? view->GoldShowPos : glm::vec3(0.0f);
}

void CoinsViewCtrl::GetCoins(int amount) {
    AudioMgr::Instance()->PlayOneShot(ShotName::Btn1);
    AdvertMgr::Instance()->HideBanner();
    // This is a request only: no coins are added here.
    AdvertMgr::Instance()->UserChoseToWatchAd(ADRewardType::Gold, amount);
}

void CoinsViewCtrl::CoinClose() {
    AudioMgr::Instance()->PlayOneShot(ShotName::Btn1);
    AdvertMgr::Instance()->HideBanner();
    DisposeFrom();
}
