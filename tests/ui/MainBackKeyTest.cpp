// The system back key in a run: it presses the run's pause button, and leaves a run without
// one (the tutorial) alone.

#include <gtest/gtest.h>

#include <string>

#include "app/SystemBack.h"
#include "gameplay/GameLogic.h"
#include "tests/ui/GameRunFixture.h"
#include "ui/GameRunView.h"
#include "ui/GameRunViewCtrl.h"

namespace {

using namespace runscreen_test;

TEST_F(RunScreenTest, BackPausesARunningRun) {
    GameRunView* view = OpenRun();
    Tap(std::string(kRunRoot) + "start");
    ASSERT_EQ(GameLogic::Instance()->State(), GameState::BlockRun);
    EXPECT_TRUE(app::SystemBack());
    ui.Frames(2);
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::Pause);
    EXPECT_TRUE(view->PauseWindShown());
}

TEST_F(RunScreenTest, BackDoesNothingInARunWithoutAPauseButton) {
    OpenRun();
    Tap(std::string(kRunRoot) + "start");
    ASSERT_EQ(GameLogic::Instance()->State(), GameState::BlockRun);
    GameRunViewCtrl::Instance()->SetPauseBtn(false);
    EXPECT_FALSE(app::SystemBack());
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::BlockRun);
}

}  // namespace
