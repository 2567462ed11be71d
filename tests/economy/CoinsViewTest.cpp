// The coin offer dialogs: texts, the rewarded ad they ask for, paid once, and closing.

#include <gtest/gtest.h>

#include "config/LanguageMgr.h"
#include "frame/AppLayers.h"
#include "platform/uikit/Text.h"
#include "player/Equip.h"
#include "player/PreviewEquip.h"
#include "save/UserDataCtrl.h"
#include "services/AnalyticsNames.h"
#include "tests/economy/EquipShopFixture.h"

namespace {

using shop_test::ShopGame;

// A missing view or label gives a marker text, so a comparison fails with a readable value and
// nothing null is dereferenced.
std::string TextAt(const ViewBase* view, const char* path) {
    const auto* t = view ? view->FindCom<platform::Text>(path) : nullptr;
    return t ? t->text : "<none>";
}

// Whether the weapon on the menu stand is drawn.
bool StandShown() {
    const Equip* e = PreviewEquip::Instance()->NowEquip;
    // The stand counts as drawn by its layer, not by whether its node is active.
    return e && e->Root() && e->Root()->Layer() == AppLayers::Effect2D;
}

bool EquipCoinsOpen() {
    // A controller that does not exist counts as a closed dialog, and asking does not create one.
    if (!EquipCoinsViewCtrl::HasInstance()) return false;
    const EquipCoinsView* view = EquipCoinsViewCtrl::Instance()->GetEquipCoinsView();
    return view && view->IsShown();
}

// Follows the whole path from opening the dialog to the payout: the stand disappears, the texts
// match the language table, then one tap on Get runs a full ad.
TEST(CoinsViewTest, GetWatchesAnAdThatPaysTwoHundredCoinsOnceAndCloses) {
    ShopGame game;
    game.RunMs(1000.0);  // the boot's rewarded ad has loaded
    game.OpenShop();
    ASSERT_TRUE(StandShown());
    CoinsViewCtrl::Instance()->OpenFrom();
    ASSERT_TRUE(ShopGame::CoinsOpen());
    EXPECT_FALSE(StandShown());
    const CoinsView* view = CoinsViewCtrl::Instance()->GetCoinsView();
    LanguageMgr* lang = LanguageMgr::Instance();
    EXPECT_EQ(TextAt(view, "bg/Text"), lang->GetString(LanguageID::coins_coins));
    EXPECT_EQ(TextAt(view, "bg/Get/Text"), lang->GetString(LanguageID::coins_get));
    EXPECT_NE(CoinsViewCtrl::Instance()->GetRectGoldPos(), glm::vec3(0.0f));

    // The payout is measured against this balance, so the test does not depend on how many coins a
    // new save holds.
    const int before = ShopGame::Gold();
    game.RunMs(300.0);  // popped in
    game.Tap("TipsUIRoot/Coins/bg/Get");
    game.RunMs(ShopGame::WholeAdMs());
    // Time beyond the end of the ad, in which a second payout would show up in the exact balance
    // and the event count below.
    game.RunMs(5000.0);
    EXPECT_EQ(ShopGame::Gold(), before + CoinsViewCtrl::kRewardCoins);
    EXPECT_FALSE(ShopGame::CoinsOpen());
    const auto gains = ShopGame::Events(std::string(AnalyticsEvent::Coin_gain));
    // Fatal, because the first event is read right after it.
    ASSERT_EQ(gains.size(), 1u);
    EXPECT_NE(gains[0].dump().find(std::string(CoinGainType::Coin_1)), std::string::npos);
}

// Closing without an ad must leave the coins alone and bring the stand back.
TEST(CoinsViewTest, CloseDisposesTheDialogAndShowsTheStandAgain) {
    ShopGame game;
    game.OpenShop();
    CoinsViewCtrl::Instance()->OpenFrom();
    const int before = ShopGame::Gold();
    game.RunMs(300.0);  // popped in
    game.Tap("TipsUIRoot/Coins/bg/Close");
    EXPECT_FALSE(ShopGame::CoinsOpen());
    EXPECT_TRUE(StandShown());
    EXPECT_EQ(ShopGame::Gold(), before);
    // Made again on the next open.
    CoinsViewCtrl::Instance()->OpenFrom();
    EXPECT_TRUE(ShopGame::CoinsOpen());
}

// Differs from the other dialog in three ways: the stand stays visible, the reward amount is the
// controller's own, and the gain is logged under a different type.
TEST(CoinsViewTest, ShopCoinOfferPaysItsOwnRewardAndLeavesTheStand) {
    ShopGame game;
    game.RunMs(1000.0);
    game.OpenShop();
    EquipCoinsViewCtrl* offer = EquipCoinsViewCtrl::Instance();
    offer->OpenFrom();
    offer->ShowDetail(-1);
    ASSERT_TRUE(EquipCoinsOpen());
    EXPECT_TRUE(StandShown());
    const EquipCoinsView* view = offer->GetEquipCoinsView();
    LanguageMgr* lang = LanguageMgr::Instance();
    EXPECT_EQ(TextAt(view, "bg/Text"), lang->GetString(LanguageID::coins_coins));
    EXPECT_EQ(TextAt(view, "bg/Image/More"), lang->GetString(LanguageID::coins_morecoins));
    EXPECT_EQ(TextAt(view, "bg/Detail/Ads"), lang->GetString(LanguageID::coins_description));
    EXPECT_NE(offer->GetRectGoldPos(), glm::vec3(0.0f));

    const int before = ShopGame::Gold();
    game.RunMs(300.0);  // popped in
    // Here Get hangs directly under the dialog root, while Close is under bg; the other dialog has
    // both under bg.
    game.Tap("TipsUIRoot/EquipCoin/Get");
    game.RunMs(ShopGame::WholeAdMs());
    game.RunMs(5000.0);
    EXPECT_EQ(ShopGame::Gold(), before + EquipCoinsViewCtrl::kRewardCoins);
    EXPECT_FALSE(EquipCoinsOpen());
    const auto gains = ShopGame::Events(std::string(AnalyticsEvent::Coin_gain));
    ASSERT_EQ(gains.size(), 1u);
    EXPECT_NE(gains[0].dump().find(std::string(CoinGainType::Equip_coin)), std::string::npos);
}

// The shop is not opened first, so this also covers the offer opening without it.
TEST(CoinsViewTest, ShopCoinOfferCloses) {
    ShopGame game;
    EquipCoinsViewCtrl::Instance()->OpenFrom();
    game.RunMs(300.0);  // popped in
    game.Tap("TipsUIRoot/EquipCoin/bg/Close");
    EXPECT_FALSE(EquipCoinsOpen());
}

}  // namespace
