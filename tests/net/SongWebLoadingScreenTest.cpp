// The song-loading screen's logic on the booted game, without a server: when it shows, when
// its close button comes, and how its bar fills.

#include "frame/MessageCtrl.h"
#include "gameplay/GameLogic.h"
#include "music/LoadingMp3Ctrl.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class LoadingScreenTest : public ::testing::Test {
  protected:
    // 50 ms frames stay below the scheduler's catch-up threshold, so the bar sees real time.
    void SetUp() override {
        if (LoadingMp3Ctrl::HasInstance()) LoadingMp3Ctrl::Instance()->DisposeFrom();
        game = std::make_unique<testing_support::BootedGame>(50.0);
    }
    void TearDown() override {
        LoadingMp3Ctrl::Instance()->DisposeFrom();
        game.reset();
    }
    // Frames of 50 ms covering the given seconds.
    void Seconds(double s) { game->Frames(static_cast<int>(s * 20.0 + 0.5)); }

    static LoadingMp3Ctrl& Screen() { return *LoadingMp3Ctrl::Instance(); }
    std::unique_ptr<testing_support::BootedGame> game;
};

TEST_F(LoadingScreenTest, ShowsOnlyOnTheMenusAndTheResults) {
    const struct {
        GameState state;
        bool shown;
    } cases[] = {{GameState::Wind, true},       {GameState::Account, true}, {GameState::BlockRun, false},
                 {GameState::GameReady, false}, {GameState::Pause, false},  {GameState::GoldRun, false}};
    for (const auto& c : cases) {
        Screen().CloseFrom();
        GameLogic::Instance()->SetState(c.state);
        Screen().SetTitle(false, 2210, false);
        EXPECT_EQ(Screen().IsOpen, c.shown) << GameStateName(c.state);
    }
}

TEST_F(LoadingScreenTest, CloseButtonComesTenSecondsAfterTheLatestOpening) {
    Screen().SetTitle(true, 2210, false);
    EXPECT_EQ(Screen().title, LoadingMp3Ctrl::LoadingText);
    Seconds(5.0);
    // The fetch fails: the screen opens again with the failure text.
    Screen().SetTitle(true, 2210, true);
    EXPECT_EQ(Screen().title, LoadingMp3Ctrl::FailText);
    Seconds(5.5);
    EXPECT_FALSE(Screen().closeShown) << "the first opening's call must not show it";
    Seconds(4.0);
    EXPECT_FALSE(Screen().closeShown);
    Seconds(0.6);
    EXPECT_TRUE(Screen().closeShown);

    MessageSend::Send(LoadMp3Mes::LoadMp3Close);
    EXPECT_FALSE(Screen().IsOpen);
    EXPECT_TRUE(Screen().closeByHand);
    EXPECT_FALSE(Screen().NetWork);
    EXPECT_FALSE(Screen().netloading);
}

TEST_F(LoadingScreenTest, BarFillsToHalfOverTenSecondsAndStopsOnAFailure) {
    const struct {
        bool net;
        bool fail;
        double seconds;
        float bar;
        const char* text;
    } cases[] = {
        {false, false, 5.1, 0.255f, "25%"},
        {true, false, 5.1, 0.255f, "25%"},  // a download never lifts the bar past the fill
        {true, false, 30.0, 0.5f, "50%"},
        {true, true, 5.0, 0.0f, "0%"},
    };
    for (const auto& c : cases) {
        Screen().SetTitle(c.net, 2210, c.fail);
        Seconds(c.seconds);
        EXPECT_NEAR(Screen().progress, c.bar, 0.01f) << c.net << c.fail << c.seconds;
        EXPECT_EQ(Screen().ProgressText(), c.text) << c.net << c.fail << c.seconds;
        Screen().CloseFrom();
    }
}

}  // namespace
