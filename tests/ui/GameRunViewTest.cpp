// The run screen: its opening state, the coin estimate, hearts (clamped to the hearts that
// exist, the lost one blinking out), the tutorial's hidden hearts and pause, the start tap,
// pause / continue / end, and flashes that must not outlive their screen.

#include <cmath>
#include <string>

#include "config/Country.h"
#include "config/LanguageMgr.h"
#include "gameplay/GameRunData.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/Text.h"
#include "player/NoviceGuide.h"
#include "save/EquipDataMgr.h"
#include "services/AdvertMgr.h"
#include "tests/ui/GameRunFixture.h"

namespace {

using namespace runscreen_test;

// Drives the run screen through its controller, through game state changes and through taps, then
// reads the view's widgets, the state and the logged events to judge the result. RunScreenTest
// disposes the screens before and after a test, so OpenRun builds a fresh view, while the run
// data, saved record and language live in singletons that outlast a view. Tests therefore write
// the values they depend on, often before OpenRun, because the screen reads some of them as it
// opens. Blinks, tilts and hints move on with stepped frames, so those checks follow ui.Frames,
// Tap or Seconds.
float Alpha(const platform::Image* heart) { return heart->color.a; }

// A heart counts as lit by its alpha, not by being active, and must be above 0.99, so one caught
// halfway through a blink counts as out.
int LitHearts(const GameRunView* view) {
    int lit = 0;
    for (const platform::Image* h : view->healths) lit += Alpha(h) > 0.99f ? 1 : 0;
    return lit;
}

TEST_F(RunScreenTest, OpeningShowsAFreshScoreboardAndWaitsForTheStartTap) {
    GameRunData::Instance()->sorce = 77;  // left from an earlier run
    GameRunView* view = OpenRun();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->healths.size(), 3u);
    ASSERT_EQ(view->stars.size(), 3u);
    EXPECT_EQ(GameRunData::Instance()->sorce, 0);
    EXPECT_EQ(view->scoreMesh->text, "0");
    EXPECT_EQ(view->doubleHitMesh->text, "x0");
    EXPECT_EQ(view->gold->text, "+0");
    // Compared with the run's own health rather than a fixed three, so the test holds whatever
    // health a run starts with.
    EXPECT_EQ(LitHearts(view), GameRunData::Instance()->health);
    EXPECT_FALSE(Shown(view->pauseBtn->GetNode()));
    EXPECT_FALSE(Shown(view->PauseWind));
    EXPECT_TRUE(Shown(view->Bar->GetNode()));
    EXPECT_TRUE(Shown(view->equipBtn->GetNode()));
    EXPECT_FLOAT_EQ(view->health->LocalScale().x, 1.0f);
    EXPECT_TRUE(view->StartTouchable());
    // English texts by default.
    EXPECT_EQ(view->continueText->text, LanguageMgr::Instance()->GetString(LanguageID::pause_continue));
}

TEST_F(RunScreenTest, TheCoinEstimateIsTheRunsRewardCappedAt150) {
    GameRunView* view = OpenRun();
    struct Case {
        int score, stars, laneCoins;
        const char* text;
    };
    // The expected texts fit a tenth of the score rounded down, ten coins a star and the lane
    // coins on top. 120 points, 2 stars and 5 coins give 12 + 20 + 5 = 37; 1500 points and 3 stars
    // give 180, cut to 150; 9 points give nothing; 19 points, 1 star and 1 coin give 1 + 10 + 1 =
    // 12.
    for (const Case c :
         {Case{120, 2, 5, "+37"}, Case{1500, 3, 0, "+150"}, Case{9, 0, 0, "+0"}, Case{19, 1, 1, "+12"}}) {
        GameRunData* run = GameRunData::Instance();
        run->sorce = c.score;
        run->nowStar = c.stars;
        run->hitGoldCount = c.laneCoins;
        // The numbers above went straight into the run data, so the labels stay as they were until
        // HitLogic reads them.
        GameRunViewCtrl::Instance()->HitLogic();
        EXPECT_EQ(view->gold->text, c.text) << c.score << " points, " << c.stars << " stars";
        EXPECT_EQ(view->scoreMesh->text, std::to_string(c.score));
        EXPECT_EQ(GameRunViewCtrl::Instance()->nowGold, run->FinallyGetGold());
    }
}

TEST_F(RunScreenTest, StarsAndProgressFollowTheBlockStream) {
    GameRunView* view = OpenRun();
    GameRunViewCtrl* ctrl = GameRunViewCtrl::Instance();
    ctrl->SetBar(0.4f);
    // The markers follow SetStar's argument but the coin estimate follows the run data, so nowStar
    // has to be set before the call.
    GameRunData::Instance()->nowStar = 1;
    ctrl->SetStar(1);
    EXPECT_FLOAT_EQ(view->Bar->Value(), 0.4f);
    EXPECT_TRUE(view->stars[0]->ActiveSelf());
    EXPECT_FALSE(view->stars[1]->ActiveSelf());
    // One star with no score is worth ten coins. HitLogic is not called here, so SetStar has to
    // refresh the estimate itself.
    EXPECT_EQ(view->gold->text, "+10");
    ctrl->SetStar(7);  // more than there are markers: all of them
    for (const platform::Node* s : view->stars) EXPECT_TRUE(s->ActiveSelf());
}

TEST_F(RunScreenTest, TheComboLabelTiltsToAlternateSidesWithoutTurningOver) {
    GameRunView* view = OpenRun();
    ASSERT_NE(view->combo, nullptr);
    for (int hit = 1; hit <= 6; ++hit) {
        GameRunViewCtrl::Instance()->SetComboValue(hit, true);
        for (int frame = 0; frame < 15; ++frame) {
            ui.Frames(1);
            // The tilt, read as an angle from −180 to 180, stays within the ±10° it swings between.
            const float z = std::remainder(view->combo->LocalEulerAngles().z, 360.0f);
            // Checked on each frame because a tween that went the long way round would end at the
            // right angle and look wrong only on the way. An angle of 350 has become −10 here and
            // passes; 180 would fail. The extra half degree is slack.
            ASSERT_LE(std::abs(z), 10.5f) << "hit " << hit << ", frame " << frame;
        }
    }
    EXPECT_EQ(view->doubleHitMesh->text, "x6");
}

TEST_F(RunScreenTest, HeartsAreClampedAndTheLostOneBlinksOut) {
    GameRunView* view = OpenRun();
    GameRunViewCtrl* ctrl = GameRunViewCtrl::Instance();
    GameRunData::Instance()->health = 5;  // more health than hearts
    ctrl->SetHeathValue();
    EXPECT_EQ(LitHearts(view), 3);
    // Back to three lit hearts first, so that the loss below has a lit heart to put out.
    GameRunData::Instance()->health = 3;
    ctrl->SetHeathValue();

    GameRunData::Instance()->LostHealth(1);  // health 2: heart 2 goes
    ui.Frames(1);
    EXPECT_TRUE(view->Blinking());
    EXPECT_LT(Alpha(view->healths[2]), 1.0f);
    bool cameBack = false;
    // The wait ends with the blink or after 40 frames, whichever comes first; a blink that never
    // stopped would fail the check below instead of hanging the test.
    for (int i = 0; i < 40 && view->Blinking(); ++i) {
        ui.Frames(1);
        // The alpha has already dropped on the first frame, so seeing it high again tells a blink
        // from a plain fade.
        cameBack = cameBack || Alpha(view->healths[2]) > 0.9f;
    }
    EXPECT_TRUE(cameBack) << "the lost heart blinks";
    EXPECT_FALSE(view->Blinking());
    EXPECT_FLOAT_EQ(Alpha(view->healths[2]), 0.0f);
    EXPECT_EQ(LitHearts(view), 2);

    ctrl->AddHealth(3);  // regained: lit again, the others left as they are
    EXPECT_EQ(LitHearts(view), 3);
    ctrl->RefreshHeath(9);  // no such heart: nothing blinks
    EXPECT_FALSE(view->Blinking());
    GameRunData::Instance()->health = 1;
    // Going from three lit hearts to one takes effect within the call: no frame is stepped before
    // the count.
    ctrl->SetHeathValue();
    EXPECT_EQ(LitHearts(view), 1);
}

TEST_F(RunScreenTest, TheTutorialRunHasNoHeartsPauseOrWeaponButton) {
    // Set before OpenRun, because the opening decides what the tutorial hides. SetUp had marked
    // the tutorial as done.
    UserDataCtrl::Instance()->data().FirstLogic = 0;
    ASSERT_TRUE(NoviceGuide::Instance()->IsNoviceGuide());
    GameRunView* view = OpenRun();
    // The hearts are hidden by a zero scale, so the test reads the scale instead of asking whether
    // the node is active.
    EXPECT_FLOAT_EQ(view->health->LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(view->hpTrans->LocalScale().x, 0.0f);
    EXPECT_FALSE(Shown(view->equipBtn->GetNode()));
    EXPECT_FALSE(view->equipBtn->Interactable());
    Tap(std::string(kRunRoot) + "start");
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::BlockRun);
    // An ordinary run shows the pause button after the start tap, so its absence is checked after
    // the tap and not before.
    EXPECT_FALSE(Shown(view->pauseBtn->GetNode()));
}

TEST_F(RunScreenTest, TheGuidesHandSlidesBothWaysAsTheDragDoes) {
    GameRunView* view = OpenRun();
    GameRunViewCtrl::Instance()->SetGuideState(true);
    auto* rect = view->hand->GetComponent<platform::RectTransform>();
    float lo = rect->AnchoredPosition().x;
    float hi = lo;
    // Two seconds of frames; the extremes are gathered over all of them, so it does not matter on
    // which side the hand begins.
    for (int i = 0; i < 120; ++i) {
        ui.Frames(1);
        lo = std::min(lo, rect->AnchoredPosition().x);
        hi = std::max(hi, rect->AnchoredPosition().x);
    }
    EXPECT_LE(lo, -100.0f);
    EXPECT_GE(hi, 100.0f);
}

TEST_F(RunScreenTest, TheTutorialsFirstSecondsShowTheDragHintInThePlayersLanguage) {
    for (const bool tutorial : {true, false}) {
        SCOPED_TRACE(tutorial);
        // Written in both passes, since the second would otherwise inherit the tutorial record of
        // the first.
        UserDataCtrl::Instance()->data().FirstLogic = tutorial ? 0 : 1;
        LanguageMgr::Instance()->SetCountry(Country::Japanese);
        GameRunView* view = OpenRun();
        EXPECT_FALSE(view->DragHintShown());
        Tap(std::string(kRunRoot) + "start");
        ASSERT_EQ(GameLogic::Instance()->State(), GameState::BlockRun);
        EXPECT_EQ(view->DragHintShown(), tutorial);
        if (tutorial) {
            EXPECT_EQ(view->dragHintText->text,
                      LanguageMgr::Instance()->GetString(LanguageID::game_draghint));
            // Without this, a Japanese lookup that fell back to English would still satisfy the
            // comparison above.
            EXPECT_NE(view->dragHintText->text, "Drag to move your weapon onto the blocks");
            // Half a second before the hint's end it must still be there; the further second below
            // reaches past the end.
            Seconds(GameRunView::kDragHintSeconds - 0.5);
            EXPECT_TRUE(view->DragHintShown());
            Seconds(1.0);
        }
        EXPECT_FALSE(view->DragHintShown());
        // The language outlives the screen, so it is put back before the next pass or the next
        // test.
        LanguageMgr::Instance()->SetCountry(Country::English);
        Screens();
    }
}

TEST_F(RunScreenTest, TheStartAreaStartsTheRunOnceAndOnlyInRunWait) {
    GameRunView* view = OpenRun();
    // The start area is still on the screen but the run is not waiting for it, so the tap must
    // change no state and log no event.
    GameLogic::Instance()->SetState(GameState::GameReady);
    Tap(std::string(kRunRoot) + "start");
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::GameReady);
    EXPECT_TRUE(Events("Game_start").empty());

    GameRunViewCtrl::Instance()->SetGuideState(true);
    EXPECT_TRUE(Shown(view->guide));
    GameLogic::Instance()->SetState(GameState::RunWait);
    Tap(std::string(kRunRoot) + "start");
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::BlockRun);
    EXPECT_FALSE(Shown(view->guide));
    EXPECT_TRUE(Shown(view->pauseBtn->GetNode()));
    EXPECT_FALSE(Shown(view->equipBtn->GetNode()));
    EXPECT_FALSE(view->StartTouchable());
    const auto starts = Events("Game_start");
    // Two taps, one event: the refused tap above left no trace.
    ASSERT_EQ(starts.size(), 1u);
    // Param returns text as it stands but would print a JSON boolean as lower-case "false", so
    // this also pins the value to being logged as text.
    EXPECT_EQ(Param(starts[0], "Endless"), "False");
    EXPECT_EQ(Param(starts[0], "Weapon_number"), EquipDataMgr::Instance()->GetEquipedID());
}

TEST_F(RunScreenTest, AnEndlessChainLogsItsFirstStartOnlyAndKeepsItsScore) {
    OpenRun();
    BlockLogic::curGameType = GameType::Endless;
    GameRunViewCtrl::Instance()->GameStart();
    GameRunData::Instance()->sorce = 40;
    GameRunViewCtrl::Instance()->HitLogic();
    // The next song of the chain.
    GameRunView* view = OpenRun();
    // In endless mode the second opening keeps the score, where the first test shows a normal run
    // going back to 0.
    EXPECT_EQ(view->scoreMesh->text, "40");
    EXPECT_EQ(view->gold->text, "+4");
    EXPECT_FALSE(Shown(view->Bar->GetNode()));  // no progress bar in endless mode
    GameRunViewCtrl::Instance()->GameStart();
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::BlockRun);
    const auto starts = Events("Game_start");
    // GameStart ran twice, once for each song, yet the chain counts as one start.
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(Param(starts[0], "Endless"), "True");
}

TEST_F(RunScreenTest, PauseContinueAndEnd) {
    GameRunView* view = OpenRun();
    Tap(std::string(kRunRoot) + "start");
    ASSERT_EQ(GameLogic::Instance()->State(), GameState::BlockRun);

    Tap(std::string(kRunRoot) + "Pause");
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::Pause);
    EXPECT_TRUE(view->PauseWindShown());
    Tap(std::string(kRunRoot) + "PauseWind/Continue");
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::BlockRun);
    EXPECT_FALSE(view->PauseWindShown());

    // Made a first-time player in mid-run, so that the check after the end proves that leaving the
    // run marks the record.
    UserDataCtrl::Instance()->data().FirstLogic = 0;
    Tap(std::string(kRunRoot) + "Pause");
    Tap(std::string(kRunRoot) + "PauseWind/END");
    EXPECT_FALSE(view->PauseWindShown());
    EXPECT_FALSE(view->IsShown());
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::Account);  // the results took over
    EXPECT_FALSE(UserDataCtrl::Instance()->IsFirstLogic());
    const auto outs = Events("Game_out");
    // The pause that was continued logged nothing; the one that ended the run did.
    ASSERT_EQ(outs.size(), 1u);
    EXPECT_EQ(Param(outs[0], "Finish_hp"), std::to_string(GameRunData::Instance()->health));
}

TEST_F(RunScreenTest, GoingToTheBackgroundPausesTheRunAndShowsThePauseWindow) {
    GameRunView* view = OpenRun();
    GameLogic::Instance()->GameStart();
    GameLogic::Instance()->ApplicationPauseChanged(true);
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::Pause);
    EXPECT_TRUE(view->PauseWindShown());
    // During the revive offer the texts hide while away and come back.
    GameLogic::Instance()->SetState(GameState::Died);
    GameLogic::Instance()->ApplicationPauseChanged(true);
    EXPECT_FALSE(view->scoreMesh->Enabled());
    GameLogic::Instance()->ApplicationPauseChanged(false);
    EXPECT_TRUE(view->scoreMesh->Enabled());
}

TEST_F(RunScreenTest, FlashesAndBlinksOfADisposedScreenDoNothing) {
    GameRunView* view = OpenRun();
    GameRunViewCtrl* ctrl = GameRunViewCtrl::Instance();
    ctrl->ShowSuiPing();
    ctrl->HitLogic();
    ctrl->SetComboValue(12, true);
    ctrl->ShakeSlight();
    ctrl->RefreshHeath(1);
    // Makes sure the effects are really under way; otherwise disposing the screen would prove
    // nothing about their leftovers.
    EXPECT_TRUE(view->MissLightShown() && view->LightShown() && view->Blinking());
    ctrl->DisposeFrom();
    Seconds(1.0);  // the old screen's timers and tweens come due with nothing to act on
    GameRunView* fresh = OpenRun();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(LitHearts(fresh), GameRunData::Instance()->health);
    EXPECT_FALSE(fresh->Blinking());
    // The flashes park themselves after 0.2 s.
    GameRunViewCtrl::Instance()->ShowSuiPing();
    // A little over the 0.2 seconds, so the flash's own timer has come due.
    Seconds(0.3);
    EXPECT_FALSE(fresh->MissLightShown());
    EXPECT_LT(fresh->missLight->GetComponent<platform::RectTransform>()->AnchoredPosition().x, -1000.0f);
}

}  // namespace
