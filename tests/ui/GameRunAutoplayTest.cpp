// A whole built-in song played by autoplay through the run screen: the start tap lands on
// the start area, and the screen's score, coins, combo, stars, progress and hearts follow
// the run as it goes and as it ends.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "app/Autoplay.h"
#include "app/SongRun.h"
#include "frame/PoolMgr.h"
#include "music/AudioMgr.h"
#include "music/NativeAudioMgr.h"
#include "platform/audio/AudioDevice.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/store/Paths.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/Text.h"
#include "player/GoldLogic.h"
#include "player/PlayerLogic.h"
#include "save/AppSetDataCtrl.h"
#include "tests/ui/GameRunFixture.h"

namespace {

using namespace runscreen_test;

// Plays one whole built-in song by autoplay on the headless backend and compares the run screen
// with the run's own numbers, once past the halfway mark and again when the outcome is in. The
// fixture renews the run singletons, boots the game and then sets up audio. Each pass of the loop
// queues autoplay's input for the coming frame, runs that frame, and lets the watcher look for an
// outcome, which ends the loop.
constexpr int kBuiltInSong = 2209;

// The game is held by pointer here, unlike in RunScreenTest, where it is a member built before
// SetUp runs. That leaves room to skip the test or reset singletons before the boot.
class RunScreenAutoplay : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(platform::DefaultFolders().content / "mp3" /
                                     (std::to_string(kBuiltInSong) + ".mp3")))
            GTEST_SKIP() << "the built-in songs are not generated";
        // Fresh run singletons before the boot, which joins them to its scheduler.
        PoolMgr::ResetInstance();
        PlayerLogic::ResetInstance();
        GoldLogic::ResetInstance();
        BlockLogic::ResetInstance();
        Dispose<DiedViewCtrl>();
        Dispose<GameRunViewCtrl>();
        ui = std::make_unique<ui_test::UiGame>();
        // The driver is installed before the audio singletons are reset, so whatever they set up
        // on their next use finds it in place.
        platform::InitAudio(platform::CreateFrameClockedAudioDriver());
        AppSetDataCtrl::ResetInstance();
        AudioMgr::ResetInstance();
        NativeAudioMgr::ResetInstance();
        // TearDown also runs after a skipped SetUp, so this flag records that there is audio to
        // shut down.
        audio = true;
        app::SkipTutorial();
    }
    void TearDown() override {
        Dispose<DiedViewCtrl>();
        Dispose<GameRunViewCtrl>();
        Dispose<AccountViewCtrl>();
        // The screens are disposed of while the game still exists, then the game goes, and audio
        // is shut down last.
        ui.reset();
        if (audio) platform::ShutdownAudio();
    }
    std::unique_ptr<ui_test::UiGame> ui;
    bool audio = false;
};

TEST_F(RunScreenAutoplay, TheScreensNumbersFollowTheRun) {
    app::StartSong(kBuiltInSong);
    app::Autoplay autoplay;
    app::RunWatch watch;
    constexpr double kFrameSeconds = 1.0 / 60.0;
    bool checkedMidRun = false;
    // The limit is 36000 frames, or 600 seconds of game time, so a run that never ends fails the
    // test instead of hanging it.
    for (int frame = 0; frame < 36000 && !watch.Outcome(); ++frame) {
        // The step has to be queued before Frames(1), which runs the frame it is meant for.
        platform::headless::ScriptCall(ui->NextFrame(),
                                       [&] { autoplay.Step(ui->Game().GameTime(), kFrameSeconds); });
        ui->Frames(1);
        watch.Step(ui->Game().GameTime());
        // The view is looked up again on every frame, since the controller may not exist yet.
        const GameRunView* view =
            GameRunViewCtrl::HasInstance() ? GameRunViewCtrl::Instance()->GetGameRunView() : nullptr;
        const GameRunData* run = GameRunData::Instance();
        // Halfway through the song: the bar, the stars so far and the texts agree with the run.
        if (!checkedMidRun && view && GameLogic::Instance()->State() == GameState::BlockRun &&
            BlockLogic::Instance()->gameProgress() > 0.5f) {
            checkedMidRun = true;
            EXPECT_NEAR(view->Bar->Value(), BlockLogic::Instance()->gameProgress(), 0.02f);
            EXPECT_TRUE(view->stars[0]->ActiveSelf());
            // Just past halfway the last star must still be dark. The middle one is left
            // unchecked.
            EXPECT_FALSE(view->stars[2]->ActiveSelf());
            EXPECT_EQ(view->scoreMesh->text, std::to_string(run->sorce));
            EXPECT_EQ(view->doubleHitMesh->text, "x" + std::to_string(PlayerLogic::Instance()->combo));
            EXPECT_EQ(view->gold->text, "+" + std::to_string(run->FinallyGetGold()));
            EXPECT_TRUE(view->pauseBtn->GetNode()->ActiveSelf());
            EXPECT_FALSE(view->guide->ActiveSelf());
        }
        // This is real time, not game time: it gives other threads a moment between frames and
        // adds at least 10.8 seconds at the full 36000 frames.
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    // The lines below dereference the outcome, so the test has to stop here without one.
    ASSERT_TRUE(watch.Outcome().has_value()) << "the run did not end";
    ASSERT_TRUE(watch.Outcome()->completed);
    // Without this, a run that never met the halfway conditions would pass with those checks
    // skipped.
    EXPECT_TRUE(checkedMidRun);
    const app::RunOutcome& outcome = *watch.Outcome();
    const GameRunView* view = GameRunViewCtrl::Instance()->GetGameRunView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->scoreMesh->text, std::to_string(outcome.score));
    EXPECT_EQ(view->gold->text, "+" + std::to_string(outcome.coins));
    int starsShown = 0;
    for (const platform::Node* s : view->stars) starsShown += s->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(starsShown, outcome.stars);
    int heartsLit = 0;
    for (const platform::Image* h : view->healths) heartsLit += h->color.a > 0.99f ? 1 : 0;
    // The screen has three hearts, so health above that, such as 5, still lights 3.
    EXPECT_EQ(heartsLit, std::min(3, GameRunData::Instance()->health));
    EXPECT_EQ(outcome.missed, 0);
}

}  // namespace
