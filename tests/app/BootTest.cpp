/*
 * Checks how the game starts, both from inside the process and from outside. The boot tests build
 * a BootedGame, then read the singletons and the CommonComs fields, so the game object has to stay
 * alive while they look. The option tests call the parser alone, with no game running. The
 * executable tests start the built cadence binary through RunCadence and judge it by exit code,
 * standard output and what it leaves on disk; a temporary directory passed as --data-dir keeps
 * their state apart from other runs.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <thread>

#include "app/App.h"
#include "frame/AppConstant.h"
#include "frame/AppSet.h"
#include "frame/CommonComs.h"
#include "frame/IEnumeratorMgr.h"
#include "frame/TimeMgr.h"
#include "gameplay/GameLogic.h"
#include "platform/device/Device.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "player/NoviceGuide.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestSupport.h"
#include "ui/GameRunViewCtrl.h"
#include "ui/MainBGViewCtrl.h"
#include "ui/MainViewCtrl.h"

namespace {

// What one run of the binary left behind. The code is -1 when the command could not be started or
// did not exit normally, so it cannot be mistaken for a real exit code, which lies between 0 and
// 255.
struct RunResult {
    int code;
    std::string out;
};

// Runs the command through the shell and collects its standard output; error output is thrown
// away, so log lines there cannot disturb comparisons of out. The shell splits args at spaces,
// which is how one string carries several options.
RunResult RunCadence(const std::string& args) {
    std::string cmd = std::string(CADENCE_BINARY_DIR) + "/cadence " + args + " 2>/dev/null";
    RunResult r{-1, {}};
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 256> buf{};
    while (fgets(buf.data(), buf.size(), pipe)) r.out += buf.data();
    // Waits for the command to end. The loop above has already read to the end of the output, so
    // the child cannot be stuck on a full pipe here.
    int status = pclose(pipe);
    // pclose returns a wait status, not the exit code itself: an exit with 2 has to be unpacked to
    // give 2.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(Boot, BuildsTheRootsInOrderAndEndsInTheMenus) {
    testing_support::BootedGame game;
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::Wind);
    EXPECT_EQ(GameLogic::Instance()->LastState(), GameState::None);
    ASSERT_NE(CommonComs::MainObj, nullptr);
    EXPECT_NE(CommonComs::MainObj->GetComponent<IEnumeratorMgr>(), nullptr);
    EXPECT_EQ(CommonComs::MainObj->GetComponent<Utils::Time::TimeMgr>(), Utils::Time::TimeMgr::Instance());
    EXPECT_TRUE(platform::SceneGraph::Instance().IsPersistent(CommonComs::MainObj));
    ASSERT_NE(CommonComs::MainCamera, nullptr);
    ASSERT_NE(CommonComs::UICamera, nullptr);
    EXPECT_NE(CommonComs::AudioObj, nullptr);
    EXPECT_NE(CommonComs::LogViewer, nullptr);

    // Interface roots are siblings under the canvas in creation order: later ones draw above.
    platform::Node* canvas = CommonComs::CanvasRoot;
    ASSERT_NE(canvas, nullptr);
    // Collecting the names by child index lets one comparison check both the set and the order: an
    // extra root fails it just as two swapped ones do.
    std::vector<std::string> names;
    for (size_t i = 0; i < canvas->ChildCount(); ++i) names.push_back(canvas->Child(i)->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"MainUIRoot", "TipsUIRoot", "TripleUIRoot", "UICanMoveRoot"}));
    for (platform::Node* root :
         {CommonComs::MainUIRoot, CommonComs::SecondUIRoot, CommonComs::TripleUIRoot}) {
        EXPECT_EQ(root->Layer(), platform::kLayerUI);
    }
    EXPECT_EQ(CommonComs::EffectRoot3D->Parent(), CommonComs::MainObj);
    EXPECT_EQ(CommonComs::EffectRoot2D->Name(), "EffectRoot2D");
    EXPECT_FLOAT_EQ(AppConstant::CanvasWidth, 720.0f);

    // The full-canvas images: two background images under the full screens, the dimming
    // image under the pop-ups, the touch blocker of the flying coins. The main menu is open
    // after the boot, so only its background pair is on, showing the menu background.
    ASSERT_NE(CommonComs::MainImage1, nullptr);
    EXPECT_EQ(CommonComs::MainImage1->GetNode()->Parent(), CommonComs::MainUIRoot);
    EXPECT_FALSE(CommonComs::MainImage1->raycastTarget);
    EXPECT_NE(CommonComs::MainImage2->GetNode()->GetComponent<platform::Canvas>(), nullptr);
    EXPECT_EQ(CommonComs::TipsImage->GetNode()->Parent(), CommonComs::SecondUIRoot);
    EXPECT_EQ(CommonComs::CanMoveImage->GetNode()->Parent(), CommonComs::UICanMoveRoot);
    // Fully clear yet a raycast target, so while enabled it stops touches without being seen. The
    // loop below finds it disabled after the boot.
    EXPECT_FLOAT_EQ(CommonComs::CanMoveImage->color.a, 0.0f);
    EXPECT_TRUE(CommonComs::CanMoveImage->raycastTarget);
    for (platform::Image* image :
         {CommonComs::MainImage1, CommonComs::MainImage2, CommonComs::TipsImage, CommonComs::CanMoveImage}) {
        const bool background = image == CommonComs::MainImage1 || image == CommonComs::MainImage2;
        EXPECT_EQ(image->Enabled(), background);
        EXPECT_FALSE(image->maskable);
        EXPECT_NE(image->sprite, nullptr) << "the common mask sprite";
        EXPECT_FLOAT_EQ(image->GetNode()->GetComponent<platform::RectTransform>()->Size().y,
                        AppConstant::CanvasHeight);
    }
    EXPECT_FALSE(platform::MultiTouchEnabled());
    EXPECT_EQ(platform::SleepTimeout(), -1);

    // The scheduler runs from the first frame on.
    game.Frames(3);
    EXPECT_GT(Utils::Time::TimeMgr::Instance()->currentTime(), 0.0);
}

// A new player goes straight into the tutorial run. Until its track is loaded the menu's
// backdrop stays up, so the first frames never show the bare hand on black; the run screen
// takes its place in the frame the track appears.
TEST(Boot, ANewPlayerSeesTheMenuBackdropUntilTheTutorialTrackIsUp) {
    testing_support::BootedGame game(1000.0 / 60.0, true);
    ASSERT_TRUE(NoviceGuide::Instance()->IsNoviceGuide());
    // Either outcome passes: the menu's view was never made, or it exists but is not shown. The
    // first half also guards the call on a null view.
    EXPECT_FALSE(MainViewCtrl::Instance()->GetView() && MainViewCtrl::Instance()->GetView()->IsShown());
    EXPECT_TRUE(MainBGViewCtrl::Instance()->IsOpen());
    EXPECT_TRUE(CommonComs::MainImage1->Enabled());
    int frames = 0;
    // The cap ends the wait if the track never loads: 600 frames with 5 ms of sleep each give the
    // worker at least 3 seconds. The assertion after the loop then tells a timeout from a start.
    while (GameLogic::Instance()->State() == GameState::Wind && frames < 600) {
        game.Frames(1);
        ++frames;
        // The song decodes on a worker thread: give it wall time, not only frames.
        if (GameLogic::Instance()->State() == GameState::Wind) {
            // Checked only while the state is still Wind after the frame. In the frame that leaves
            // Wind the run screen has already taken over and this image is off, so an
            // unconditional check would fail there.
            EXPECT_TRUE(CommonComs::MainImage1->Enabled()) << "frame " << frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ASSERT_NE(GameLogic::Instance()->State(), GameState::Wind) << "the tutorial never started";
    EXPECT_FALSE(MainBGViewCtrl::Instance()->IsOpen());
    EXPECT_FALSE(CommonComs::MainImage1->Enabled());
    EXPECT_TRUE(GameRunViewCtrl::Instance()->GetView()->IsShown());
}

TEST(Boot, FrameRateFollowsTheMemoryClass) {
    // Has to come before the boot, which picks the memory class and frame rate. Exactly 1024 MB
    // still counts as LessOne and gives 30 frames a second.
    platform::OverrideSystemMemoryMb(1024);
    {
        testing_support::BootedGame game;
        EXPECT_EQ(AppSet::memorySize, MemorySize::LessOne);
        EXPECT_EQ(platform::TargetFrameRate(), 30);
    }
    // Drops the override once the game in the inner scope is gone; otherwise later boots in this
    // process would also see 1024 MB.
    platform::OverrideSystemMemoryMb(std::nullopt);
}

TEST(Options, ParsesKnownOptionsAndRejectsTheRest) {
    struct Case {
        std::vector<std::string> args;
        app::ParseResult result;
    };
    // The refused cases cover an unknown option, a missing value, a negative count, trailing
    // characters after a number (12x), a zero frame length, and --autoplay-stop given without
    // --autoplay.
    for (const Case& c :
         {Case{{"--headless", "--frames", "120"}, app::ParseResult::Ok},
          Case{{"--data-dir", "/tmp/x", "--memory-mb", "2048"}, app::ParseResult::Ok},
          Case{{"--help"}, app::ParseResult::Help}, Case{{"--bogus"}, app::ParseResult::Error},
          Case{{"--frames"}, app::ParseResult::Error}, Case{{"--frames", "-3"}, app::ParseResult::Error},
          Case{{"--frames", "12x"}, app::ParseResult::Error},
          Case{{"--frame-ms", "0"}, app::ParseResult::Error}, Case{{"--autoplay"}, app::ParseResult::Ok},
          Case{{"--autoplay-stop", "5"}, app::ParseResult::Error}}) {
        app::AppOptions options;
        std::string message;
        EXPECT_EQ(app::ParseOptions(c.args, options, message), c.result) << c.args.front();
    }
}

TEST(Options, AWindowGoesOnTheFrameClockOnlyWhenAFrameLengthIsGiven) {
    struct Case {
        std::vector<std::string> args;
        bool frameClock;
    };
    // Filming alone leaves the frame clock off, and adding --frame-ms 20 turns it on. The last
    // case has a frame length too but is headless, so the flag stays false.
    for (const Case& c : {Case{{"--film", "f"}, false}, Case{{"--film", "f", "--frame-ms", "20"}, true},
                          Case{{"--script", "w.txt", "--film", "f", "--frame-ms", "16.667"}, true},
                          Case{{"--headless", "--frame-ms", "20"}, false}}) {
        app::AppOptions options;
        std::string message;
        ASSERT_EQ(app::ParseOptions(c.args, options, message), app::ParseResult::Ok) << message;
        EXPECT_EQ(options.frameClock, c.frameClock) << c.args.size();
    }
}

TEST(Executable, HeadlessRunPrintsTheFinalStateAndBadInputGetsItsExitCode) {
    testing_support::TempDir dir;
    // A returning player's launch ends in the menus; a new player's starts the tutorial run.
    RunResult ok = RunCadence("--headless --skip-tutorial --frames 120 --data-dir " + dir.Path().string());
    EXPECT_EQ(ok.code, 0);
    EXPECT_EQ(ok.out, "Wind\n");
    EXPECT_EQ(RunCadence("--no-such-option").code, 2);
    // A regular file cannot hold a subdirectory, so the data directory below it cannot be made and
    // the run exits with 1, distinct from the 2 for a bad option. The temporary stream closes at
    // the end of the statement, so the file is complete before the child starts.
    std::ofstream(dir.Path() / "plainfile") << "x";
    EXPECT_EQ(
        RunCadence("--headless --frames 1 --data-dir " + (dir.Path() / "plainfile" / "d").string()).code, 1);
    // A corrupt key-value store is moved aside and the game still starts.
    std::ofstream(dir.Path() / "prefs.sqlite", std::ios::trunc) << "not a database at all";
    // These side files may remain from the first run's database. With them gone, SQLite meets only
    // the garbage file; removing one that does not exist is not an error.
    std::filesystem::remove(dir.Path() / "prefs.sqlite-wal");
    std::filesystem::remove(dir.Path() / "prefs.sqlite-shm");
    // There is no --skip-tutorial here, so the replaced store makes this a new player, who stays
    // in Wind until the tutorial track is up. A longer run could print another state.
    RunResult again = RunCadence("--headless --frames 5 --data-dir " + dir.Path().string());
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.out, "Wind\n");
}

TEST(Executable, AFilmThatCannotBeKeptExitsTwoBeforeAnythingPlays) {
    testing_support::TempDir dir;
    std::ofstream(dir.Path() / "plainfile") << "x";
    // A folder that cannot be made, and one that is there but takes no files (not even root's).
    for (const std::filesystem::path& film :
         {dir.Path() / "plainfile" / "film", std::filesystem::path("/proc")}) {
        const std::filesystem::path data = dir.Path() / "data";
        const RunResult r = RunCadence("--frames 5 --film " + film.string() + " --data-dir " + data.string());
        EXPECT_EQ(r.code, 2) << film;
        // The data directory serves as the witness: it does not exist beforehand, so finding it
        // would mean the run got past the film check. Both passes use the same path, which works
        // because neither may create it.
        EXPECT_FALSE(std::filesystem::exists(data)) << film << ": the game started";
    }
}

}  // namespace
