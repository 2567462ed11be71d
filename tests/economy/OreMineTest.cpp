// The ore mine on the booted game: the strikes of a batch, the coin bursts and the ore
// scatter paying what they show once, the unlock queue, the buttons left at the end, the
// hand-over to the results and the screen going away mid-flight.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "config/EquipList.h"
#include "config/LanguageMgr.h"
#include "economy/OreViewCtrl.h"
#include "frame/AtlasMgr.h"
#include "frame/MessageCtrl.h"
#include "gameplay/GameLogic.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Random.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/Text.h"
#include "player/PlayerLogic.h"
#include "save/EquipDataMgr.h"
#include "save/OreDataMgr.h"
#include "save/UserDataCtrl.h"
#include "services/AdvertMgr.h"
#include "tests/economy/OreFixture.h"
#include "tests/support/TestSupport.h"
#include "ui/AccountViewCtrl.h"
#include "ui/MainViewCtrl.h"
#include "ui/UIManager.h"

namespace {

using namespace ore_test;

// Runs on a local controller whose candidate list is filled by hand, so neither the booted game
// nor the save data takes part. The 200 seeds per size make a rare bad draw show up, and the same
// way on each run.
TEST(OreRandomPick, DrawsDistinctCandidatesAndNeverTheLastOneFirst) {
    OreViewCtrl ctrl;
    // The sizes sit around the three picks asked for: none, fewer, exactly three, then four as the
    // smallest list that leaves someone out.
    for (int n : {0, 1, 3, 4, 9}) {
        ctrl.oreEquipList.assign(static_cast<size_t>(n), EquipList{});
        for (int seed = 0; seed < 200; ++seed) {
            platform::SeedRandom(static_cast<uint64_t>(seed));
            const std::vector<int> picked = ctrl.GetRandomArr(3);
            // A short list gives a short result, not padding: n = 1 yields one pick, n = 9 yields
            // three. This has to be an ASSERT, because the checks below index into picked and call
            // front().
            ASSERT_EQ(picked.size(), static_cast<size_t>(std::min(n, 3))) << n;
            const std::set<int> distinct(picked.begin(), picked.end());
            EXPECT_EQ(distinct.size(), picked.size());
            for (int i : picked) EXPECT_TRUE(i >= 0 && i < n);
            if (n <= 3) {
                for (int i = 0; i < n; ++i) EXPECT_EQ(picked[static_cast<size_t>(i)], i);
            } else {
                // With n = 4 the first pick may be 0, 1 or 2 but not 3. The later picks are not
                // restricted here.
                EXPECT_NE(picked.front(), n - 1);
            }
        }
    }
}

// The candidate list is built when the mine opens, from the stored ore counts, so a weapon
// completed while the screen is closed drops out at the next opening.
TEST_F(OreMineTest, CandidatesAreIncompleteOreWeaponsAndCompletedOnesLeaveAtTheNextOpening) {
    const std::vector<EquipList> ore = OreWeapons();
    ASSERT_GE(ore.size(), 4u);
    // A stored count equal to the cost is what makes a weapon complete; the second argument is the
    // count, the third the cost.
    OreDataMgr::Instance()->UpdateOre(ore[0].id, ore[0].cost, ore[0].cost);
    OreViewCtrl* ctrl = OreViewCtrl::Instance();
    Open();
    ASSERT_EQ(ctrl->oreEquipList.size(), ore.size() - 1);
    EXPECT_EQ(ctrl->oreEquipList.front().id, ore[1].id);
    // Guide entries carry type -1 and quality 0 as marks. They have to be copies, as writing the
    // marks through to the shared table would change the weapon for the rest of the game.
    for (const EquipList& g : ctrl->guideEquipList) {
        EXPECT_EQ(g.type, -1);
        EXPECT_EQ(g.quality, 0);
    }
    // An empty list would let the loop above pass without checking anything, and front() below
    // needs an entry.
    EXPECT_FALSE(ctrl->guideEquipList.empty());
    // The table itself keeps its rows as they were.
    EXPECT_NE(EquipListMgr::Instance()->GetSingleData(ctrl->guideEquipList.front().id)->quality, 0);

    // Closed, not disposed, so ctrl stays the same controller and the second opening has to
    // rebuild its list. Two weapons are complete by then, hence size - 2.
    ctrl->CloseFrom();
    OreDataMgr::Instance()->UpdateOre(ore[2].id, ore[2].cost, ore[2].cost);
    Open();
    EXPECT_EQ(ctrl->oreEquipList.size(), ore.size() - 2);
    for (const EquipList& w : ctrl->oreEquipList) EXPECT_NE(w.id, ore[2].id);
}

// Follows one tap through a whole batch and compares three records of the payout: the gold
// balance, the analytics events and the ore store.
TEST_F(OreMineTest, ABatchStrikesByItselfPaysEachBurstOnceAndStoresTheScatteredOres) {
    OreView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->oreEquipArr.size(), 3u);
    EXPECT_GE(view->randomHitNum, 3);
    EXPECT_LE(view->randomHitNum, 6);
    EXPECT_TRUE(Visible(view->tapBtn));
    EXPECT_FALSE(Visible(view->closeBtn));

    // Read after opening, so the difference taken later covers the batch alone.
    const int before = Gold();
    PlayBatch(view);
    EXPECT_EQ(view->curHitNum, view->randomHitNum);

    // One "Tap" coin event per burst; together they are the coins gained.
    const auto events = Events("Coin_gain");
    // Totals are rebuilt from the event log, independently of the balance they are compared with.
    int bursts = 0;
    int burstCoins = 0;
    for (const auto& e : events) {
        const std::string text = e.dump();
        if (text.find("\"Tap\"") == std::string::npos) continue;
        ++bursts;
        for (const auto& p : e["params"]) {
            // The value is turned back into JSON text before parsing, which works for a number. A
            // quoted string would keep its quotes and make stoi throw.
            if (p.value("name", "") == "Coin_gain_value") burstCoins += std::stoi(p["value"].dump());
        }
    }
    // The last strike throws the ore tokens instead of coins, so a batch of 4 strikes logs 3
    // bursts.
    EXPECT_EQ(bursts, view->randomHitNum - 1);
    EXPECT_EQ(Gold() - before, burstCoins);

    // Every token carried ore to its row: stored and shown alike.
    for (int i = 0; i < 3; ++i) {
        // Token i belongs to row i. With three candidates no row is spare, so no token may turn
        // into gold.
        const DiamonItem& token = *view->diamons[static_cast<size_t>(i)];
        const OreListItem& row = *view->items[static_cast<size_t>(i)];
        EXPECT_FALSE(token.carriesGold());
        EXPECT_EQ(OreDataMgr::Instance()->GetOreNum(row.equipID), token.carried()) << i;
        EXPECT_EQ(row.oreNum, token.carried());
        EXPECT_EQ(view->items[static_cast<size_t>(i)]->countText->text,
                  OreListItem::CountText(row.oreNum, row.needNum));
    }
    // The batch is over: the button asks for more strikes, the close button is back.
    EXPECT_TRUE(Visible(view->tapBtn));
    EXPECT_TRUE(view->tapBtn->Interactable());
    EXPECT_TRUE(Visible(view->closeBtn));
    EXPECT_FALSE(Visible(view->backBtn));
    // Its sprite now offers the ad for more strikes.
    EXPECT_EQ(view->tapImage->sprite, AtlasMgr::Instance()->GetMainSprite("tapTap"));

    // Nothing more arrives later.
    const int gold = Gold();
    Seconds(3.0f);
    EXPECT_EQ(Gold(), gold);
}

// Once the free strikes are used up, the same button leads to the ad, and a new batch starts only
// after the payout handler has run.
TEST_F(OreMineTest, TappingAfterTheFreeStrikesAsksForTheAdAndItsPayoutStartsANewBatch) {
    OreView* view = Open();
    PlayBatch(view);
    const int used = view->curHitNum;
    view->OnTapBtn();
    Seconds(1.0f);
    // The tap must not count as a strike: the counter stays where the finished batch left it.
    EXPECT_EQ(view->curHitNum, used);
    EXPECT_FALSE(view->tapState);
    EXPECT_EQ(AdvertMgr::Instance()->aDRewardType(), ADRewardType::OreHitCount);

    // Called directly in place of a watched ad. It sets the strike counter to zero and draws a new
    // batch length from 3 to 6, but the strikes themselves wait for the next tap.
    OreViewCtrl::Instance()->OnHandleReset();
    EXPECT_EQ(view->curHitNum, 0);
    EXPECT_GE(view->randomHitNum, 3);
    EXPECT_LE(view->randomHitNum, 6);
    EXPECT_FALSE(Visible(view->closeBtn));
    view->OnTapBtn();
    Seconds(0.5f);
    EXPECT_GE(view->curHitNum, 1);
}

TEST_F(OreMineTest, WithFewerCandidatesThanRowsTheSpareRowsHideAndTheirTokensPayTenCoinsAnOre) {
    const std::vector<EquipList> ore = OreWeapons();
    // Leaves one incomplete weapon, so the draw returns one pick and rows 1 and 2 have nothing to
    // show.
    OnlyCandidates({ore[1].id});
    OreView* view = Open();
    ASSERT_EQ(view->oreEquipArr.size(), 1u);
    EXPECT_TRUE(view->items[0]->IsShown());
    EXPECT_FALSE(view->items[1]->RowNode()->ActiveSelf());
    EXPECT_FALSE(view->items[2]->RowNode()->ActiveSelf());

    const int before = Gold();
    PlayBatch(view);
    int burstCoins = 0;
    for (const auto& e : Events("Coin_gain"))
        for (const auto& p : e["params"])
            if (p.value("name", "") == "Coin_gain_value") burstCoins += std::stoi(p["value"].dump());
    // For a token without a row, carried() is already in coins, ten for each ore: 4 ores would
    // read 40. That is why the sum must divide by ten and is added to the burst coins unscaled.
    const int tokenCoins = view->diamons[1]->carried() + view->diamons[2]->carried();
    EXPECT_TRUE(view->diamons[1]->carriesGold());
    EXPECT_TRUE(view->diamons[2]->carriesGold());
    EXPECT_EQ(tokenCoins % 10, 0);
    EXPECT_EQ(Gold() - before, burstCoins + tokenCoins);
    // Token 0 still has a row, so its load goes to the ore store and not into the gold balance.
    EXPECT_EQ(OreDataMgr::Instance()->GetOreNum(ore[1].id), view->diamons[0]->carried());
    // The scatter ended (the hidden rows' coins reported in): the button is back.
    EXPECT_TRUE(Visible(view->tapBtn));
}

// Both rows reach their cost in the same scatter, which forces the queue to hold one presentation
// while the other plays.
TEST_F(OreMineTest, TwoRowsFilledByOneScatterAreGrantedOnceAndPresentedInTurn) {
    const std::vector<EquipList> ore = OreWeapons();
    const EquipList& a = ore[1];
    const EquipList& b = ore[2];
    OnlyCandidates({a.id, b.id});
    // One ore short each: any token completes them, and the rest is still stored.
    OreDataMgr::Instance()->UpdateOre(a.id, a.cost - 1, a.cost);
    OreDataMgr::Instance()->UpdateOre(b.id, b.cost - 1, b.cost);
    OreView* view = Open();
    ASSERT_EQ(view->oreEquipArr.size(), 2u);

    view->OnTapBtn();
    // Steps frame by frame and stops when the first presentation begins, since the number of
    // strikes varies. The limit of 1800 frames keeps a stuck batch from hanging the test.
    for (int i = 0; i < 30 * kFps && !view->isPlaying; ++i) game->Frames(1);
    ASSERT_TRUE(view->isPlaying);
    Seconds(0.5f);
    // The first presentation shows; the other row waits its turn.
    EXPECT_EQ(view->animationQueue.size(), 1u);
    EXPECT_TRUE(view->tip->ActiveSelf());

    Seconds(8.0f);
    EXPECT_FALSE(view->isPlaying);
    EXPECT_TRUE(view->animationQueue.empty());
    for (int i = 0; i < 2; ++i) {
        const OreListItem& row = *view->items[static_cast<size_t>(i)];
        const DiamonItem& token = *view->diamons[static_cast<size_t>(i)];
        // Type -99 marks an entry of the view's own list as granted.
        EXPECT_EQ(view->oreEquipArr[static_cast<size_t>(i)].type, -99);
        EXPECT_EQ(row.oreNum, row.needNum);
        // The row stops at its cost while the store keeps the surplus. With a cost of 50, 49
        // stored and a token of 4, the row shows 50 and the store holds 53.
        EXPECT_EQ(OreDataMgr::Instance()->GetOreNum(row.equipID), row.needNum - 1 + token.carried());
        EXPECT_TRUE(OreDataMgr::Instance()->Find(row.equipID)->state);
        EXPECT_TRUE(EquipDataMgr::Instance()->IsGet(row.equipID));
        EXPECT_TRUE(row.granted);
        EXPECT_TRUE(Visible(row.equipBtn));
    }
    // Everything shown is granted: only the back button remains.
    EXPECT_TRUE(Visible(view->backBtn));
    EXPECT_FALSE(Visible(view->tapBtn));
    EXPECT_FALSE(Visible(view->closeBtn));

    // Equipping from the row marks it and puts the weapon in use.
    const int id = view->items[1]->equipID;
    // Sent as the message that carries the weapon's id, so this covers the handler and not the
    // button. The second row is used to show that the mark follows the id, not the first row.
    MessageSend::Send(OreViewMes::EquipedBtn, {id});
    EXPECT_TRUE(view->items[1]->equipedMark->ActiveSelf());
    EXPECT_FALSE(view->items[0]->equipedMark->ActiveSelf());
    EXPECT_EQ(EquipDataMgr::Instance()->GetEquipedID(), std::to_string(id));
}

// closeState is raised by the first click and stays up while the screen closes, then drops so that
// a later opening can be closed again.
TEST_F(OreMineTest, ClosingTwiceQuicklyClosesOnceAndAfterARunOpensTheResults) {
    OreView* view = Open();
    view->OnCloseClick();
    view->OnCloseClick();
    EXPECT_TRUE(view->closeState);
    Seconds(1.0f);
    EXPECT_FALSE(view->IsShown());
    EXPECT_FALSE(view->closeState);
    ASSERT_TRUE(AccountViewCtrl::HasInstance());
    ASSERT_NE(AccountViewCtrl::Instance()->GetView(), nullptr);
    EXPECT_TRUE(AccountViewCtrl::Instance()->GetView()->IsShown());
}

TEST_F(OreMineTest, OpenedFromTheSongListItClosesBackToTheMenuWithoutTheResults) {
    // Set before opening, as the flag decides where closing leads: the menu when true, the results
    // when false. Closing clears it, so the next mine after a run goes to the results again.
    OreViewCtrl::IsMainView = true;
    OreView* view = Open();
    view->OnCloseClick();
    Seconds(1.0f);
    EXPECT_FALSE(view->IsShown());
    EXPECT_FALSE(OreViewCtrl::IsMainView);
    ASSERT_NE(MainViewCtrl::Instance()->GetView(), nullptr);
    EXPECT_TRUE(MainViewCtrl::Instance()->GetView()->IsShown());
    // The results controller may not exist at all on this path, so each step is checked before the
    // next is used.
    EXPECT_FALSE(AccountViewCtrl::HasInstance() && AccountViewCtrl::Instance()->GetView() &&
                 AccountViewCtrl::Instance()->GetView()->IsShown());
}

TEST_F(OreMineTest, TheRewardSequenceOpensTheMineAndTheTutorialRunShowsItsOwnWeapons) {
    // A fresh profile: the tutorial is pending.
    UserDataCtrl::Instance()->data().FirstLogic = 0;
    ASSERT_TRUE(UserDataCtrl::Instance()->IsFirstLogic());

    // RewardEnd opens the mine after a delay: nothing may be there after half a second, and it
    // must be there about a second later.
    GameLogic::Instance()->RewardEnd();
    Seconds(0.5f);
    EXPECT_FALSE(OreViewCtrl::HasInstance() && OreViewCtrl::Instance()->GetView());
    Seconds(1.0f);
    OreView* view = OreViewCtrl::Instance()->GetOreView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsShown());
    const auto& guide = OreViewCtrl::Instance()->guideEquipList;
    // The tutorial takes the guide list from its start, in order and without a random draw, cut to
    // the three rows.
    ASSERT_EQ(view->oreEquipArr.size(), std::min<size_t>(guide.size(), 3));
    for (size_t i = 0; i < view->oreEquipArr.size(); ++i) {
        EXPECT_EQ(view->oreEquipArr[i].id, guide[i].id);
        EXPECT_EQ(view->items[i]->oreNum, 0);
    }
    view->OnCloseClick();
    Seconds(1.0f);
    // Closing the mine is what ends the tutorial, and even this first run goes on to the results.
    EXPECT_FALSE(UserDataCtrl::Instance()->IsFirstLogic());
    EXPECT_TRUE(AccountViewCtrl::Instance()->GetView()->IsShown());
}

TEST_F(OreMineTest, MoreWeaponsThanRowsAreCutToTheRows) {
    OreView* view = Open();
    std::vector<EquipList> five = OreWeapons();
    // resize also pads with default entries if the table has fewer than five ore weapons, so the
    // list is longer than the rows either way.
    five.resize(5);
    // Handing the list straight to the view skips the controller's draw, which would already have
    // cut it to three.
    view->ShowEquips(five);
    EXPECT_EQ(view->oreEquipArr.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(view->items[static_cast<size_t>(i)]->equipID, five[static_cast<size_t>(i)].id);
}

TEST_F(OreMineTest, EachRowNamesItsWeaponInTheLanguageInUse) {
    OreView* view = Open();
    EquipList glaive = OreWeapons().front();
    glaive.id = 15802;
    glaive.equipName = "Twin War Glaive";
    view->ShowEquips({glaive});
    OreListItem* row = view->items[0].get();
    ASSERT_NE(row->weaponName, nullptr);
    EXPECT_EQ(row->weaponName->text, "Twin War Glaive");
    LanguageMgr::Instance()->SetCountry(Country::German);
    // Changing the country alone does not touch texts on screen; SetLanguage has the open rows
    // write their names again.
    OreViewCtrl::Instance()->SetLanguage();
    EXPECT_EQ(row->weaponName->text, "Doppelte Kriegsglefe");
    // The language lives in a singleton outside the view, so it is put back by hand for whatever
    // runs next.
    LanguageMgr::Instance()->SetCountry(Country::English);
}

TEST_F(OreMineTest, AScreenDisposedMidScatterPaysNothingMoreAndDoesNotCrash) {
    OreView* view = Open();
    view->OnTapBtn();
    platform::Node* token = view->diamons[0]->transform();
    // A token has scale zero until it is thrown, so the first non-zero scale marks the start of
    // the scatter.
    for (int i = 0; i < 30 * kFps && token->LocalScale().x == 0.0f; ++i) game->Frames(1);
    // The last strike has landed: tokens are in the air.
    ASSERT_GT(token->LocalScale().x, 0.0f);
    Seconds(0.5f);
    std::vector<int> ids;
    // The ids are copied out first, because the rows must not be read once the screen is disposed.
    for (const auto& row : view->items) ids.push_back(row->equipID);
    const int gold = Gold();
    OreViewCtrl::Instance()->DisposeFrom();
    // Long enough for a token's flight of up to 2.4 s and a row fill of up to 3 s, so a callback
    // that outlived the screen would have fired by now.
    Seconds(6.0f);
    EXPECT_EQ(Gold(), gold);
    // Ore is stored when a token lands, not when it sets off, so tokens cut off in the air leave
    // the count at zero.
    for (int id : ids) EXPECT_EQ(OreDataMgr::Instance()->GetOreNum(id), 0);
}

}  // namespace
