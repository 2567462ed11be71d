// The weapon shop on the booted game: rows by unlock kind, buying, ad and ore unlocks,
// equipping (save and hand) and the quality title.

#include <gtest/gtest.h>

#include "config/EquipList.h"
#include "config/LanguageMgr.h"
#include "frame/MessageCtrl.h"
#include "frame/Messages.h"
#include "music/AudioMgr.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/Text.h"
#include "player/Equip.h"
#include "player/PlayerLogic.h"
#include "player/PreviewEquip.h"
#include "player/Sword.h"
#include "save/EquipDataMgr.h"
#include "save/OreDataMgr.h"
#include "save/UserDataCtrl.h"
#include "services/AnalyticsNames.h"
#include "tests/economy/EquipShopFixture.h"
#include "ui/ConfirmViewCtrl.h"

namespace {

using shop_test::RowPath;
using shop_test::ShopGame;
using Kind = EquipItem::UnlockType;

// Weapons of the shipped table, one per unlock kind.
constexpr int kFree = 1;          // owned from the start, quality 1
constexpr int kAd = 2;            // two ads
constexpr int kBuy = 3;           // 300 coins
constexpr int kFragment = 15801;  // 30 ores, quality 4
// Canvas path of the question's panel, ending in a slash so that a test appends the button's name:
// kConfirm + "Yes" gives the path that Tap takes.
const std::string kConfirm = "TripleUIRoot/Confirm/bg/";

// A null node counts as hidden. EXPECT_FALSE(Shown(x)) therefore also passes when the widget does
// not exist, while EXPECT_TRUE needs it both present and active.
bool Shown(const platform::Node* n) { return n && n->ActiveSelf(); }

// A missing text node reads as "", the same as a cleared title, so a check against a non-empty
// string also proves that the node is there.
std::string Title() {
    const platform::Text* t = ShopGame::View()->titleText;
    return t ? t->text : "";
}

// Goes through Instance() at each call and keeps no reference, so after ResetInstance it reads the
// newly made manager and not the discarded one.
int EquippedId() { return EquipDataMgr::Instance()->data().equipID; }

TEST(EquipViewTest, FreshSaveOpensOnWeaponOneSelectedAndEquipped) {
    ShopGame game;
    // The boot made the shop and hid it again.
    EXPECT_FALSE(ShopGame::Shop()->firstOpen);
    EXPECT_FALSE(ShopGame::Shop()->Opening);
    // The view has to exist already, since the next check dereferences it: hidden here means made
    // but not shown.
    ASSERT_NE(ShopGame::View(), nullptr);
    EXPECT_FALSE(ShopGame::View()->IsShown());
    game.OpenShop();
    EquipView* view = ShopGame::View();
    ASSERT_NE(view, nullptr);
    // One row per entry of the weapon table, whether or not the weapon is owned.
    EXPECT_EQ(view->lists.size(), EquipListMgr::Instance()->Count());
    EquipItem* first = ShopGame::Row(kFree);
    ASSERT_NE(first, nullptr);
    // The view remembers its selected and its equipped row by realIndex, not by weapon id. The two
    // marks are separate and merely meet on the same row in a fresh save.
    EXPECT_EQ(view->lastItemIndex, first->realIndex);
    EXPECT_EQ(view->lastEquipIndex, first->realIndex);
    EXPECT_TRUE(Shown(first->Equiped));
    EXPECT_FALSE(Shown(first->EquipBtn));
    EXPECT_TRUE(Shown(first->Check));
    EXPECT_EQ(Title(), LanguageMgr::Instance()->GetString(LanguageID::rarity_excellent));
    EXPECT_EQ(EquippedId(), kFree);
    EXPECT_TRUE(ShopGame::Shop()->Opening);
    // The icons come from the weapon atlas.
    ASSERT_NE(first->icon, nullptr);
    EXPECT_NE(first->icon->sprite, nullptr);
}

// Runs a table of weapons over a fresh save. In each case exactly one of the ad, buy and lock
// columns is true, and equip is false throughout because none of these weapons is owned yet.
TEST(EquipViewTest, RowsShowTheActionOfTheirUnlockKind) {
    ShopGame game;
    game.OpenShop();
    struct Case {
        int id;
        bool ad, buy, equip, lock;
        std::string progress;  // the bar's text, "" when hidden
    };
    const Case cases[] = {
        {kAd, true, false, false, false, ""},
        {kBuy, false, true, false, false, ""},
        {kFragment, false, false, false, true, "0/30"},
        {2000, false, true, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EquipItem* row = ShopGame::Row(c.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Shown(row->ADBtn), c.ad);
        EXPECT_EQ(Shown(row->BuyGoldBtn), c.buy);
        EXPECT_EQ(Shown(row->EquipBtn), c.equip);
        EXPECT_EQ(Shown(row->Lock), c.lock);
        // Lock, Mask and Unlock are compared with the same column: the three widgets have to
        // appear and disappear together.
        EXPECT_EQ(Shown(row->Mask), c.lock);
        EXPECT_EQ(Shown(row->Unlock), c.lock);
        EXPECT_FALSE(Shown(row->Equiped));
        EXPECT_EQ(row->SliderText(), c.progress);
    }
    // Checked before the dereference below. The label is the bare price from the weapon table,
    // with no unit or separator.
    ASSERT_NE(ShopGame::Row(kBuy)->gold, nullptr);
    EXPECT_EQ(ShopGame::Row(kBuy)->gold->text, "300");
}

// Sets row states directly, without a purchase or a change in the save, to test the widgets apart
// from the shop's own rules.
TEST(EquipViewTest, RowStatesHideAndShowTheirWidgets) {
    ShopGame game;
    game.OpenShop();
    EquipItem* row = ShopGame::Row(kBuy);
    ASSERT_NE(row, nullptr);
    row->SetButtonState(Kind::Equip);
    // Nothing was bought, yet the row now says it is owned: IsOwned answers from the row's state,
    // whereas HasEquipByID is what the other tests ask about the weapon itself.
    EXPECT_TRUE(row->IsOwned());
    EXPECT_TRUE(Shown(row->EquipBtn));
    EXPECT_FALSE(Shown(row->BuyGoldBtn));
    // The row kind the shop never offers is hidden whole.
    row->SetButtonState(Kind::FragmentEquip);
    EXPECT_FALSE(Shown(row->RowNode()));
    // Values outside the kinds change nothing.
    EquipItem* ad = ShopGame::Row(kAd);
    // 9 is cast past the enum's check. The ad button shown for this row's opening state must still
    // be there afterwards.
    ad->SetButtonState(static_cast<Kind>(9));
    EXPECT_TRUE(Shown(ad->ADBtn));
}

TEST(EquipViewTest, OreProgressShowsPiecesAndTheEquipButtonOnceComplete) {
    ShopGame game;
    // Put in before the shop opens, because the row takes its progress on opening: 4 of the 30
    // ores give "4/30".
    OreDataMgr::Instance()->data().oreFrameList.emplace_back(kFragment, 4);
    game.OpenShop();
    EquipItem* row = ShopGame::Row(kFragment);
    EXPECT_EQ(row->SliderText(), "4/30");
    EXPECT_FALSE(Shown(row->EquipBtn));
    game.CloseShop();

    // Completes the same entry while the shop is closed. The reopening turns 30 of 30 into an
    // equip button and empties the bar's text; the row pointer taken earlier stays in use, so rows
    // must survive a close.
    OreDataMgr::Instance()->data().oreFrameList.back().num = 30;
    game.OpenShop();
    EXPECT_EQ(row->SliderText(), "");
    EXPECT_TRUE(Shown(row->EquipBtn));
    EXPECT_FALSE(Shown(row->Lock));
    // Equipping it makes it owned as well.
    game.ScrollTo(kFragment);
    game.Tap(RowPath(kFragment, "EquipBtn"));
    EXPECT_EQ(EquippedId(), kFragment);
    EXPECT_TRUE(EquipViewCtrl::HasEquipByID(kFragment));
    EXPECT_TRUE(Shown(row->Equiped));
}

TEST(EquipViewTest, BuyingWithEnoughCoinsOwnsAndEquipsTheWeapon) {
    ShopGame game;
    // Adds the difference to reach exactly 500 whatever the new save holds; the amount may be
    // negative.
    UserDataCtrl::Instance()->AddGold(500 - ShopGame::Gold());
    game.OpenShop();
    game.Tap(RowPath(kBuy, "BuyGoldBtn"));
    // 300 coins is more than a run pays: asked first, and "No" spends nothing.
    ASSERT_TRUE(ConfirmViewCtrl::Instance()->IsAsking());
    EXPECT_EQ(ShopGame::Gold(), 500);
    // The stand's 3-D weapon, drawn above the interface, steps aside for the question.
    ASSERT_NE(PreviewEquip::Instance()->NowEquip, nullptr);
    EXPECT_FALSE(PreviewEquip::Instance()->NowEquip->Root()->ActiveSelf());
    // Declining must undo the question completely: the stand's weapon returns, the balance stays
    // at 500 and the row can still be bought, which the second tap relies on.
    game.Tap(kConfirm + "No");
    EXPECT_FALSE(ConfirmViewCtrl::Instance()->IsAsking());
    EXPECT_TRUE(PreviewEquip::Instance()->NowEquip->Root()->ActiveSelf());
    EXPECT_EQ(ShopGame::Gold(), 500);
    EXPECT_FALSE(EquipViewCtrl::HasEquipByID(kBuy));
    game.Tap(RowPath(kBuy, "BuyGoldBtn"));
    game.Tap(kConfirm + "Yes");
    EXPECT_FALSE(ConfirmViewCtrl::Instance()->IsAsking());
    // 500 - 300 = 200: charged once, although the question was asked twice.
    EXPECT_EQ(ShopGame::Gold(), 200);
    EXPECT_TRUE(EquipViewCtrl::HasEquipByID(kBuy));
    EXPECT_EQ(EquippedId(), kBuy);
    EquipItem* row = ShopGame::Row(kBuy);
    EXPECT_TRUE(row->IsOwned());
    EXPECT_TRUE(Shown(row->Equiped));
    EXPECT_FALSE(Shown(row->BuyGoldBtn));
    // Equipping moves the mark: weapon one loses "equipped" and gets its equip button back, as it
    // is still owned.
    EXPECT_FALSE(Shown(ShopGame::Row(kFree)->Equiped));
    EXPECT_TRUE(Shown(ShopGame::Row(kFree)->EquipBtn));
    EXPECT_FALSE(ShopGame::CoinsOpen());
    const auto events = ShopGame::Events(std::string(AnalyticsEvent::Coin_cost));
    // One event for two questions, so the declined one must not have been logged. The size is
    // asserted because events[0] is read next.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].dump().find("Weapon"), std::string::npos);
    EXPECT_NE(events[0].dump().find("300"), std::string::npos);
    // Written at once: the coins are gone, so the weapon must not be lost.
    EquipDataMgr::ResetInstance();
    EXPECT_TRUE(EquipViewCtrl::HasEquipByID(kBuy));
}

TEST(EquipViewTest, BuyingWithTooFewCoinsOpensTheCoinOfferAndChargesNothing) {
    ShopGame game;
    // 299 is one coin below the price of 300, the closest balance that must be refused.
    UserDataCtrl::Instance()->AddGold(299 - ShopGame::Gold());
    game.OpenShop();
    game.Tap(RowPath(kBuy, "BuyGoldBtn"));
    // HasInstance comes first so that Instance() is not called when no question has ever been
    // asked.
    EXPECT_FALSE(ConfirmViewCtrl::HasInstance() && ConfirmViewCtrl::Instance()->IsAsking());
    EXPECT_TRUE(ShopGame::CoinsOpen());
    EXPECT_EQ(ShopGame::Gold(), 299);
    EXPECT_FALSE(EquipViewCtrl::HasEquipByID(kBuy));
    EXPECT_EQ(EquippedId(), kFree);
    EXPECT_FALSE(ShopGame::Row(kBuy)->IsOwned());
    // A refused purchase must leave no coin event either, or the analytics would count coins that
    // were never spent.
    EXPECT_TRUE(ShopGame::Events(std::string(AnalyticsEvent::Coin_cost)).empty());
    // The row is still selected for a look at it.
    EXPECT_EQ(ShopGame::View()->lastItemIndex, ShopGame::Row(kBuy)->realIndex);
}

// Walks weapon 2 from 0/2 through 1/2 to owned. Progress is read from the save data and the label
// from the row, so both have to move with each ad.
TEST(EquipViewTest, AnAdWeaponUnlocksAfterItsAdsEachPaidOnce) {
    ShopGame game;
    game.RunMs(1000.0);  // the boot's rewarded ad has loaded
    game.OpenShop();
    EquipItem* row = ShopGame::Row(kAd);
    ASSERT_NE(row->adCount, nullptr);
    // Before any ad: none watched of the two, not the template's "0/0".
    EXPECT_EQ(row->adCount->GetComponent<platform::Text>()->text, "0/2");
    game.Tap(RowPath(kAd, "ADBtn"));
    // Time must pass for the ad to load, play and close; the reward is checked after that, not
    // right after the tap.
    game.RunMs(ShopGame::WholeAdMs());
    EXPECT_EQ(EquipDataMgr::Instance()->GetProgress(kAd), 1);
    EXPECT_FALSE(EquipViewCtrl::HasEquipByID(kAd));
    ASSERT_NE(row->adCount, nullptr);
    EXPECT_EQ(row->adCount->GetComponent<platform::Text>()->text, "1/2");
    EXPECT_TRUE(Shown(row->ADBtn));

    game.Tap(RowPath(kAd, "ADBtn"));
    game.RunMs(ShopGame::WholeAdMs());
    // Extra time after the second ad, in which a late or repeated payment would push the progress
    // past 2.
    game.RunMs(5000.0);
    EXPECT_EQ(EquipDataMgr::Instance()->GetProgress(kAd), 2);
    EXPECT_TRUE(EquipViewCtrl::HasEquipByID(kAd));
    // The last ad does more than unlock: with the shop open it also equips and selects the weapon.
    EXPECT_EQ(EquippedId(), kAd);
    EXPECT_EQ(ShopGame::View()->lastItemIndex, row->realIndex);
    EXPECT_TRUE(Shown(row->Equiped));
    EXPECT_FALSE(Shown(row->ADBtn));
}

// Adds both ads' progress straight to the data, as no shop is open to react. The two steps
// complete the weapon, and the next opening has to work that out from the saved count.
TEST(EquipViewTest, AnAdRewardWhileClosedShowsOnTheNextOpening) {
    ShopGame game;
    game.OpenShop();
    game.CloseShop();
    EquipDataMgr::Instance()->AddProgress(kAd);
    EquipDataMgr::Instance()->AddProgress(kAd);
    // Ignored while closed.
    EXPECT_FALSE(EquipViewCtrl::HasEquipByID(kAd));
    game.OpenShop();
    EquipItem* row = ShopGame::Row(kAd);
    EXPECT_TRUE(Shown(row->EquipBtn));
    EXPECT_FALSE(Shown(row->ADBtn));
    // Catching up on opening offers the equip button but does not change the weapon in hand,
    // unlike an ad finished with the shop open.
    EXPECT_EQ(EquippedId(), kFree);
}

// Weapon 2000 is made owned before the shop opens, so the same tap on "bg" can be compared on a
// locked row and on an owned one.
TEST(EquipViewTest, SelectingAnOwnedWeaponEquipsItAndChangesTheHand) {
    ShopGame game;
    EquipDataMgr::Instance()->GetChestEquip(2000);
    game.OpenShop();
    // A locked weapon is only selected.
    game.Tap(RowPath(kBuy, "bg"));
    EXPECT_EQ(ShopGame::View()->lastItemIndex, ShopGame::Row(kBuy)->realIndex);
    EXPECT_EQ(EquippedId(), kFree);

    game.ScrollTo(2000);
    game.Tap(RowPath(2000, "bg"));
    EXPECT_EQ(EquippedId(), 2000);
    EXPECT_TRUE(Shown(ShopGame::Row(2000)->Equiped));
    EXPECT_TRUE(EquipViewCtrl::IsEquiped(2000));
    ShopGame::Shop()->CloseFrom();
    EquipDataMgr::ResetInstance();
    // The manager was just reset, so this id can only come from the save: closing the shop must
    // not lose the choice.
    EXPECT_EQ(EquippedId(), 2000);
    // The next run takes the hand of the equipped weapon.
    PlayerLogic::Instance()->GameReady();
    ASSERT_NE(PlayerLogic::Instance()->sword(), nullptr);
    // Despite its name, curIndex holds the weapon id here, not a row index.
    EXPECT_EQ(PlayerLogic::Instance()->sword()->curIndex, 2000);
}

TEST(EquipViewTest, TheOreMineEquipsTheWeaponItUnlocked) {
    ShopGame game;
    game.OpenShop();
    // The mine owns the weapon first, then hands it to the shop.
    EquipDataMgr::Instance()->GetChestEquip(kFragment);
    // Takes a weapon id, whereas the InstallClick message carries a row's realIndex; the two must
    // not be mixed up.
    ShopGame::Shop()->ChangeInstallClick(kFragment);
    EquipItem* row = ShopGame::Row(kFragment);
    EXPECT_EQ(EquippedId(), kFragment);
    EXPECT_TRUE(row->IsOwned());
    EXPECT_TRUE(Shown(row->Equiped));
    EXPECT_FALSE(Shown(row->Lock));
    EXPECT_EQ(ShopGame::View()->lastItemIndex, row->realIndex);
    EXPECT_FALSE(Shown(ShopGame::Row(kFree)->Equiped));
    // Back from elsewhere, the equipped weapon's row is selected again.
    game.Tap(RowPath(kBuy, "bg"));
    // The tap before this selected a weapon that is not owned, so the equipped one did not change.
    // RefreshEquip brings the selection back to it.
    ShopGame::Shop()->RefreshEquip();
    EXPECT_EQ(ShopGame::View()->lastItemIndex, row->realIndex);
}

// Whether the weapon's selection sound was asked for since the last Forget.
bool SoundAsked(const std::string& name) { return AudioMgr::Instance()->OneShot.count(name) != 0; }
// Clears an earlier request, such as one from opening the shop, so that the next check sees just
// what follows. Erasing a name that is not there does nothing.
void Forget(const std::string& name) { AudioMgr::Instance()->OneShot.erase(name); }

TEST(EquipViewTest, OnlyASelectionByThePlayerPlaysTheWeaponsSound) {
    ShopGame game;
    game.OpenShop();
    Forget("Equip/choose03");
    game.Tap(RowPath(kBuy, "bg"));
    EXPECT_TRUE(SoundAsked("Equip/choose03"));
    // The row already selected: no sound again.
    Forget("Equip/choose03");
    game.Tap(RowPath(kBuy, "bg"));
    EXPECT_FALSE(SoundAsked("Equip/choose03"));
    // Coming back selects the equipped weapon again, silently.
    game.CloseShop();
    // Placed after the close and before the opening, so that only a request made by the reopening
    // could be found.
    Forget("Equip/choose01");
    game.OpenShop();
    EXPECT_EQ(ShopGame::View()->lastItemIndex, ShopGame::Row(kFree)->realIndex);
    EXPECT_FALSE(SoundAsked("Equip/choose01"));
}

TEST(EquipViewTest, MessagesAreIgnoredWhileTheShopIsClosed) {
    ShopGame game;
    EquipDataMgr::Instance()->GetChestEquip(2000);
    game.OpenShop();
    ShopGame::Shop()->CloseFrom();
    // Weapon 2000 is owned, so a lack of ownership cannot be what stops it from being equipped: an
    // unchanged id shows that the closed shop ignored the message.
    MessageSend::Send(EquipMes::InstallClick, {ShopGame::Row(2000)->realIndex});
    EXPECT_EQ(EquippedId(), kFree);
}

TEST(EquipViewTest, TheTitleFollowsTheSelectedWeaponsQuality) {
    struct Case {
        int quality;
        std::string suffix;
        std::optional<LanguageID> title;
    };
    const Case cases[] = {
        {1, "excellent", LanguageID::rarity_excellent},
        {2, "cherished", LanguageID::rarity_cherished},
        {3, "Epic", LanguageID::rarity_epic},
        {4, "Legendary", LanguageID::rarity_legendary},
        {0, "", std::nullopt},
        {5, "", std::nullopt},
    };
    // Runs before the game is booted, as QualityLookOf needs nothing but the number. Qualities 0
    // and 5 lie just outside 1 to 4 and give no suffix and no title.
    for (const Case& c : cases) {
        const QualityLook look = QualityLookOf(c.quality);
        EXPECT_EQ(look.suffix, c.suffix) << c.quality;
        EXPECT_EQ(look.title, c.title) << c.quality;
    }
    ShopGame game;
    game.OpenShop();
    game.ScrollTo(kFragment);
    game.Tap(RowPath(kFragment, "bg"));
    EXPECT_EQ(Title(), LanguageMgr::Instance()->GetString(LanguageID::rarity_legendary));
    EXPECT_NE(ShopGame::View()->titleBGImage->sprite, nullptr);
    EXPECT_NE(ShopGame::View()->leftImage->sprite, nullptr);
    // Quality 0 has no title, so the text set for the legendary weapon must be cleared and not
    // left standing.
    ShopGame::View()->SetTitle(0);
    EXPECT_EQ(Title(), "");
}

TEST(EquipViewTest, TableLookupsByWeaponId) {
    ShopGame game;
    EXPECT_EQ(EquipViewCtrl::GetEquipNameByID(kBuy), "Comet01");
    EXPECT_EQ(EquipViewCtrl::GetShowEquipNameByID(kBuy), "CometStand01");
    ASSERT_TRUE(EquipViewCtrl::GetEquipByID(kBuy));
    EXPECT_EQ(EquipViewCtrl::GetEquipByID(kBuy)->cost, 300);
    // An id that is not in the table gives an empty result here and an empty string from the name
    // lookup, so callers must test the result before they dereference it.
    EXPECT_FALSE(EquipViewCtrl::GetEquipByID(424242));
    EXPECT_EQ(EquipViewCtrl::GetEquipNameByID(424242), "");
}

TEST(EquipViewTest, RowsNameAndDescribeTheirWeaponInTheLanguageInUse) {
    ShopGame game;
    // Set before the opening, so the rows are filled in German from the start; the second half
    // changes the language with the rows already on screen.
    LanguageMgr::Instance()->SetCountry(Country::German);
    game.OpenShop();
    EquipItem* row = ShopGame::Row(kBuy);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->name->text, "Komet");
    EXPECT_EQ(row->tips->text, "Hinterlässt eine Spur aus Sternenstaub");
    LanguageMgr::Instance()->SetCountry(Country::English);
    ShopGame::Shop()->SetLanguage();
    // The same row object now has the English name: SetLanguage rewrites the existing rows without
    // the shop being reopened.
    EXPECT_EQ(row->name->text, "Comet");
}

}  // namespace
