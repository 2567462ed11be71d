/*
 * Drives the run's state machine directly and checks what each request leaves as the current and
 * the last state. The last state matters as much as the current one, because GameContinue picks
 * its target from it. Most cases therefore set both with Put, make one request and read both back.
 * The fixture boots a fresh game for each test. The last two tests stand outside it: one checks
 * the run's reward and health limits, the other that a pause puts changed saves on disk.
 */
#include "gameplay/GameLogic.h"

#include <gtest/gtest.h>

#include <memory>

#include "gameplay/GameRunData.h"
#include "save/UserDataCtrl.h"
#include "tests/support/TestSupport.h"

namespace {

class GameLogicTest : public ::testing::Test {
  protected:
    // A booted game on a temporary data folder: pausing writes saves there.
    void SetUp() override {
        game = std::make_unique<testing_support::BootedGame>();
        logic = GameLogic::Instance();
    }
    void TearDown() override { game.reset(); }
    // Puts the machine into `state` with `last` before it.
    void Put(GameState last, GameState state) {
        // SetState moves the current state into the last one, so the first call only places `last`
        // where the second call will push it.
        logic->SetState(last);
        logic->SetState(state);
    }
    std::unique_ptr<testing_support::BootedGame> game;
    // Borrowed from the singleton and not owned; fetched again in each SetUp, after the boot.
    GameLogic* logic = nullptr;
};

TEST_F(GameLogicTest, EveryChangeCopiesTheOldStateEvenToTheSameValue) {
    // Boot set Wind from None.
    EXPECT_EQ(logic->State(), GameState::Wind);
    EXPECT_EQ(logic->LastState(), GameState::None);
    // A repeat of the same state is not skipped: Wind moves into the last state too, and the None
    // from the boot is lost.
    logic->SetState(GameState::Wind);
    EXPECT_EQ(logic->LastState(), GameState::Wind);
    logic->GameReady();
    logic->GameStart();
    EXPECT_EQ(logic->State(), GameState::BlockRun);
    EXPECT_EQ(logic->LastState(), GameState::GameReady);
}

TEST_F(GameLogicTest, ContinueIsDecidedByTheLastStateOnly) {
    struct Case {
        GameState last;
        GameState expected;  // None: nothing happens
    };
    for (const Case& c :
         {Case{GameState::GameReady, GameState::BlockRun}, Case{GameState::BlockRun, GameState::BlockRun},
          Case{GameState::Pause, GameState::BlockRun}, Case{GameState::Died, GameState::BlockRun},
          Case{GameState::GoldRun, GameState::GoldRun}, Case{GameState::Wind, GameState::None},
          Case{GameState::Account, GameState::None}, Case{GameState::AdsWait, GameState::None}}) {
        // Each row is continued from Pause, so only the last state varies. With Died as last, the
        // continue gives BlockRun; with Wind as last, the machine stays in Pause.
        Put(c.last, GameState::Pause);
        logic->GameContinue();
        // None in the table means that no change is expected, which here is the Pause set by Put.
        GameState want = c.expected == GameState::None ? GameState::Pause : c.expected;
        EXPECT_EQ(logic->State(), want) << GameStateName(c.last);
    }
}

TEST_F(GameLogicTest, ReviveThenPauseThenContinueResumesTheSong) {
    Put(GameState::BlockRun, GameState::Died);
    // This moves Died into the last state, which GameContinue accepts. AdsWait in that place would
    // not let the run continue, so the later pause has to record BlockRun there.
    logic->SetState(GameState::AdsWait);  // revived
    logic->GameContinue();                // first touch
    EXPECT_EQ(logic->State(), GameState::BlockRun);
    logic->GamePause();
    EXPECT_EQ(logic->LastState(), GameState::BlockRun);
    logic->GameContinue();
    EXPECT_EQ(logic->State(), GameState::BlockRun);
}

TEST_F(GameLogicTest, QuitNoContinuesOnlyFromPause) {
    Put(GameState::GoldRun, GameState::Pause);
    logic->QuitNO();
    EXPECT_EQ(logic->State(), GameState::GoldRun);
    // BlockRun as the last state would satisfy GameContinue, so it is the current state, Died,
    // that makes QuitNO do nothing.
    Put(GameState::BlockRun, GameState::Died);
    logic->QuitNO();
    EXPECT_EQ(logic->State(), GameState::Died);
}

TEST_F(GameLogicTest, HealthMessageEndsTheRunBeforeLostHealthReturns) {
    GameRunData* run = GameRunData::Instance();
    run->Reset();
    Put(GameState::RunWait, GameState::BlockRun);
    run->LostHealth(run->health - 1);
    EXPECT_EQ(logic->State(), GameState::BlockRun);  // one left
    run->LostHealth(1);
    EXPECT_EQ(run->health, 0);
    // No frame is stepped after LostHealth, so the health message must have been handled inside
    // the call.
    EXPECT_EQ(logic->State(), GameState::Died);
    // The run passes through Pause on its way to Died, so BlockRun is no longer the last state.
    EXPECT_EQ(logic->LastState(), GameState::Pause);
    // Health above zero: the check does nothing.
    run->RecoverHealth();
    Put(GameState::AdsWait, GameState::BlockRun);
    logic->CheckHealth();
    EXPECT_EQ(logic->State(), GameState::BlockRun);
}

TEST_F(GameLogicTest, GoingToTheBackgroundPausesOnlyARunningRun) {
    for (GameState s : {GameState::BlockRun, GameState::GoldRun}) {
        Put(GameState::Wind, s);
        logic->ApplicationPauseChanged(true);
        EXPECT_EQ(logic->State(), GameState::Pause) << GameStateName(s);
        // The interrupted state is kept as the last one, so a later GameContinue can return to the
        // same kind of run.
        EXPECT_EQ(logic->LastState(), s);
        logic->ApplicationPauseChanged(false);
        EXPECT_EQ(logic->State(), GameState::Pause) << "coming back does not resume";
    }
    for (GameState s : {GameState::RunWait, GameState::GameReady, GameState::Wind, GameState::Account}) {
        Put(GameState::None, s);
        logic->ApplicationPauseChanged(true);
        logic->ApplicationPauseChanged(false);
        EXPECT_EQ(logic->State(), s) << GameStateName(s);
        // None is still the last state, which shows that SetState was not called at all: even
        // setting `s` again would have moved `s` here.
        EXPECT_EQ(logic->LastState(), GameState::None) << GameStateName(s);
    }
}

TEST(GameRunData, CoinRewardIsCappedAndHealthStaysWithinItsLimit) {
    testing_support::ResetEngine();
    GameRunData* run = GameRunData::Instance();
    run->Reset();
    run->SetStar(3);
    for (int i = 0; i < 20; ++i) run->AddHitGold();
    run->Addsorce(400);
    EXPECT_EQ(run->FinallyGetGold(), 90);
    // Scores add up, so this makes 2000 in total, and the reward stops at its cap of 150.
    run->Addsorce(1600);
    EXPECT_EQ(run->FinallyGetGold(), 150);
    const int full = run->health;
    run->AddHealth();
    EXPECT_EQ(run->health, full);
}

}  // namespace

namespace {

// The boot leaves the state at Wind, so the write does not depend on a run being paused.
// ResetInstance has to come before the last check, which would otherwise read the coins still held
// in memory.
TEST(GameLogicPause, GoingToTheBackgroundWritesTheSaves) {
    testing_support::BootedGame game;
    const int before = UserDataCtrl::Instance()->GetAllGold();
    UserDataCtrl::Instance()->AddGold(25);  // marked changed, written at the next trigger
    GameLogic::Instance()->ApplicationPauseChanged(true);
    // A fresh read of the file sees the coins.
    UserDataCtrl::ResetInstance();
    EXPECT_EQ(UserDataCtrl::Instance()->GetAllGold(), before + 25);
}

}  // namespace
