// The revive offer: the countdown and its decline button, expiry, declining twice, the coin
// revive (300 coins, and 299 that keep the countdown and charge nothing), the ad revive with
// the countdown frozen while the ad plays, and the next touch resuming the run.

#include <cmath>
#include <string>

#include "economy/CoinsViewCtrl.h"
#include "platform/ads/StandInAds.h"
#include "platform/backend/Pointer.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/Text.h"
#include "save/LogEventDataCtrl.h"
#include "services/AdvertMgr.h"
#include "tests/ui/GameRunFixture.h"

namespace {

using namespace runscreen_test;

// Fixture for a run that has died. The helpers look the controller up at each call instead of
// keeping a pointer, because the offer closes and opens again within a test.
class DiedViewTest : public RunScreenTest {
  protected:
    void SetUp() override {
        RunScreenTest::SetUp();
        // The boot's rewarded ad is loaded by the time a run dies.
        Seconds(1.0);
    }
    // Runs even when a test stops at a failed ASSERT, so a coin offer left open is retired here
    // before the base takes down the rest.
    void TearDown() override {
        Dispose<CoinsViewCtrl>();
        RunScreenTest::TearDown();
    }
    static DiedViewCtrl* Ctrl() { return DiedViewCtrl::Instance(); }
    // HasInstance() is asked first, so a missing controller reads as "no offer" without going
    // through Instance().
    static bool OfferUp() { return DiedViewCtrl::HasInstance() && Ctrl()->GetDiedView(); }
    static int Coins() { return UserDataCtrl::Instance()->GetAllGold(); }
    // AddGold takes a difference, not a balance: with 500 coins held, SetCoins(299) adds -201.
    static void SetCoins(int n) { UserDataCtrl::Instance()->AddGold(n - Coins()); }
};

// The edge cases fix the rounding and the range: half a percent (0.005) reads "1%", so cutting off
// the fraction would fail, and 2.0 is held at "100%".
TEST(PercentText, IsAWholePercentage) {
    struct Case {
        float p;
        const char* text;
    };
    for (const Case c :
         {Case{0.63f, "63%"}, Case{0.0f, "0%"}, Case{1.0f, "100%"}, Case{0.005f, "1%"}, Case{2.0f, "100%"}})
        EXPECT_EQ(PercentText(c.p), c.text) << c.p;
}

// The steps add up along the 5-second countdown: at 2.5 s the decline button is still hidden, at
// 3.1 s (1.9 left) it shows, and at 5.1 s the offer has expired.
TEST_F(DiedViewTest, TheCountdownShowsDeclineAtTwoSecondsAndExpiresIntoTheResultsOnce) {
    DiedView* view = Die();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->CountDownText->text, "5");
    EXPECT_FALSE(Shown(view->noThans));
    EXPECT_TRUE(Shown(view->ContinueAdBtn));  // an ad is loaded: the ad button, not the coins
    EXPECT_FALSE(Shown(view->goldBtn));
    EXPECT_TRUE(Shown(view->slider->GetNode()));
    EXPECT_FALSE(Shown(view->Confirm->GetNode()));

    Seconds(2.5);
    // About 2.5 seconds are left, and the text shows the started second as a whole one.
    EXPECT_EQ(view->CountDownText->text, "3");
    // The tight check ties the ring to waitTime; the loose one ties it to the time that really
    // passed, with 0.02 of 5 s, or 0.1 s, of slack for frame steps.
    EXPECT_NEAR(view->fg->fillAmount, Ctrl()->waitTime / 5.0f, 1e-4f);
    EXPECT_NEAR(view->fg->fillAmount, 0.5f, 0.02f);
    EXPECT_FALSE(Shown(view->noThans));
    Seconds(0.6);
    EXPECT_TRUE(Shown(view->noThans));
    Seconds(2.0);
    EXPECT_FALSE(OfferUp());
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::Account);
    // Time for a second opening to happen, which would log another Game_finish.
    Seconds(2.0);
    EXPECT_EQ(Events("Game_finish").size(), 1u) << "the results open exactly once";
}

// The same button has two meanings: the first tap stops the countdown and swaps the slider for the
// progress text, the second closes the offer.
TEST_F(DiedViewTest, DecliningFirstShowsTheProgressThenOpensTheResults) {
    DiedView* view = Die();
    // Leaves 1.8 s, under the two-second mark, so the button is up and can be tapped.
    Seconds(3.2);
    Tap(std::string(kDiedRoot) + "NoThanksBtn");
    EXPECT_TRUE(Ctrl()->Stop);
    EXPECT_EQ(view->CountDownText->text, PercentText(BlockLogic::Instance()->gameProgress()));
    EXPECT_EQ(view->CountDownText->fontSize, 120);
    EXPECT_TRUE(Shown(view->Confirm->GetNode()));
    EXPECT_FALSE(Shown(view->slider->GetNode()));
    Seconds(6.0);  // frozen: it does not run out
    ASSERT_TRUE(OfferUp());
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::Died);
    Tap(std::string(kDiedRoot) + "NoThanksBtn");
    EXPECT_FALSE(OfferUp());
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::Account);
}

TEST_F(DiedViewTest, TheSliderShowsTheProgressAndItsStars) {
    DiedView* view = Die();
    struct Case {
        float p;
        int shownStatic;  // markers 0 … c−1 shown and still, c plays
    };
    // At 0.5 the count is 2: markers 0 and 1 stand still, 2 plays and later ones are hidden. One
    // view takes the values in rising order, so a marker that played in one step must be still in
    // the next.
    for (const Case c : {Case{0.0f, 0}, Case{0.2f, 1}, Case{0.5f, 2}, Case{0.9f, 3}, Case{1.0f, 3}}) {
        view->SetSlider(c.p);
        EXPECT_EQ(view->playingAni, c.shownStatic) << c.p;
        for (int i = 0; i < DiedView::startCount; ++i) {
            EXPECT_EQ(view->stars[static_cast<size_t>(i)]->ActiveSelf(), i <= c.shownStatic)
                << c.p << " marker " << i;
            EXPECT_EQ(view->StarPlaying(i), i == c.shownStatic);
        }
        EXPECT_EQ(view->sliderText->text, PercentText(c.p));
    }
}

TEST_F(DiedViewTest, TooFewCoinsOpenTheCoinOfferWhichFreezesTheCountdownUntilItCloses) {
    Die();
    // One coin short of the price of 300.
    SetCoins(299);
    Seconds(1.0);
    const float before = Ctrl()->waitTime;
    MessageSend::Send(DiedMes::GoldBuy);
    EXPECT_EQ(Coins(), 299);
    // The freeze comes from the open coin offer, not from Stop, so the countdown can go on once
    // that offer closes.
    EXPECT_FALSE(Ctrl()->Stop);
    ASSERT_TRUE(CoinsViewCtrl::HasInstance() && CoinsViewCtrl::Instance()->GetView())
        << "the coin offer opens";
    // Longer than the whole countdown: the player is buying coins, the offer waits.
    Seconds(6.0);
    EXPECT_NEAR(Ctrl()->waitTime, before, 0.05f);
    EXPECT_TRUE(OfferUp());
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::Died);
    // Closed (bought, or not): it counts on from where it stopped.
    CoinsViewCtrl::Instance()->DisposeFrom();
    Seconds(0.5);
    // With about 4 s left before the offer, about 3.5 must remain: neither restarted at 5 nor
    // charged for the 6 s spent in the offer.
    EXPECT_NEAR(Ctrl()->waitTime, before - 0.5f, 0.05f);
    EXPECT_TRUE(OfferUp());
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::Died);
    EXPECT_TRUE(Events("Coin_cost").empty());
    EXPECT_TRUE(Events("Game_revival").empty());
}

TEST_F(DiedViewTest, ThreeHundredCoinsReviveAndTheNextTouchResumesTheRun) {
    Die();
    // Emptied so that the check against HealthLimit() below proves a refill.
    GameRunData::Instance()->health = 0;
    SetCoins(320);
    MessageSend::Send(DiedMes::GoldBuy);
    EXPECT_EQ(Coins(), 20);
    EXPECT_FALSE(OfferUp());
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::AdsWait);
    EXPECT_EQ(GameRunData::Instance()->health, GameRunData::Instance()->HealthLimit());
    GameRunView* run = GameRunViewCtrl::Instance()->GetGameRunView();
    EXPECT_TRUE(Shown(run->guide));
    const auto costs = Events("Coin_cost");
    ASSERT_EQ(costs.size(), 1u);
    EXPECT_EQ(Param(costs[0], "Coin_cost_type"), "Revival");
    EXPECT_EQ(Param(costs[0], "Coin_cost_value"), "300");
    EXPECT_EQ(Events("Game_revival").size(), 1u);

    Seconds(1.0);  // nothing resumes by itself
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::AdsWait);
    // A touch anywhere, not on the start area.
    platform::headless::ScriptCall(ui.NextFrame(), [] { platform::SetPointerDown({40.0f, 40.0f}); });
    // The touch is scripted for the next frame, so it takes effect only when frames run.
    ui.Frames(2);
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::BlockRun);
    EXPECT_FALSE(Shown(run->guide));
}

// Both phases go through one loop in the same game, so each round must leave the pointer up and
// the run ready to be opened again.
TEST_F(DiedViewTest, AReviveResumesThePhaseTheRunDiedIn) {
    // A death in the coin lane goes back to the lane, not to a second song.
    for (const GameState phase : {GameState::BlockRun, GameState::GoldRun}) {
        SCOPED_TRACE(GameStateName(phase));
        OpenRun();
        // Set before GameOver(), since the phase at the moment of death is the one the revive must
        // return to.
        GameLogic::Instance()->SetState(phase);
        GameLogic::Instance()->GameOver();
        // Exactly the price, the least that revives.
        SetCoins(300);
        MessageSend::Send(DiedMes::GoldBuy);
        ASSERT_EQ(GameLogic::Instance()->State(), GameState::AdsWait);
        platform::headless::ScriptCall(ui.NextFrame(), [] { platform::SetPointerDown({40.0f, 40.0f}); });
        ui.Frames(1);
        EXPECT_EQ(GameLogic::Instance()->State(), phase);
        // Lifts the finger, so that the next round's press is a new touch.
        platform::headless::ScriptCall(ui.NextFrame(), [] { platform::SetPointerUp({40.0f, 40.0f}); });
        ui.Frames(1);
    }
}

TEST_F(DiedViewTest, TheAdReviveFreezesTheCountdownWhileTheAdPlays) {
    // Without a loaded ad the offer would not show the button tapped below.
    ASSERT_NE(AdvertMgr::loadState(), 0);
    Die();
    Seconds(1.0);
    Tap(std::string(kDiedRoot) + "ContinueAdBtn");
    EXPECT_TRUE(Ctrl()->Stop);
    const float before = Ctrl()->waitTime;
    EXPECT_GT(before, 3.5f);
    // The revival is logged at the tap, before the ad has finished.
    EXPECT_EQ(Events("Game_revival").size(), 1u);
    // Dividing milliseconds by 2000 gives half the ad's length in seconds, so this looks at the
    // countdown mid-ad.
    Seconds(platform::StandInAds::kRewardedMs / 2000.0);
    EXPECT_FLOAT_EQ(Ctrl()->waitTime, before) << "frozen while the ad plays";
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::Died);
    // The ad's full length, its linger time and a second more: past the end for certain, as half
    // has already played.
    Seconds((platform::StandInAds::kRewardedMs + platform::StandInAds::kLingerMs) / 1000.0 + 1.0);
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::AdsWait);
    EXPECT_EQ(GameRunData::Instance()->health, GameRunData::Instance()->HealthLimit());
    EXPECT_FALSE(OfferUp());
}

TEST_F(DiedViewTest, ARetiredOfferDoesNothingAndTheNextDeathStartsAfresh) {
    Die();
    Seconds(3.5);
    // Two messages, as the first decline only shows the progress and the second closes the offer.
    MessageSend::Send(DiedMes::NoTanks);
    MessageSend::Send(DiedMes::NoTanks);
    ASSERT_FALSE(OfferUp());
    Die();
    // The last offer had run 3.5 s, with its decline button up, and was declined twice; none of
    // that may carry over into this one.
    EXPECT_FLOAT_EQ(Ctrl()->waitTime, 5.0f);
    EXPECT_TRUE(Ctrl()->firstClose);
    EXPECT_FALSE(Shown(Ctrl()->GetDiedView()->noThans));
}

}  // namespace
