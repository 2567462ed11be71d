// The runner's steps against the booted game and its test screen.

#include <gtest/gtest.h>

#include <vector>

#include "app/ScenarioNodes.h"
#include "frame/TimeTool.h"
#include "platform/backend/Pointer.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Clock.h"
#include "platform/core/FrameHooks.h"
#include "platform/scene/Node.h"
#include "platform/store/KeyValueStore.h"
#include "platform/uikit/Text.h"
#include "save/UserDataCtrl.h"
#include "tests/scenarios/ScenarioGame.h"

namespace {

using scenario_test::ScenarioGame;

// Plays short scripts on a booted game in this process and checks the exit code, the message and
// often the effects left behind. The table holds walks that can be judged from the result alone,
// each on a game of its own. The later tests keep one game across several Run() calls, so the
// clock, saves and open screen carry over from one script to the next. They reach the clock, the
// pointer and the key-value store through global functions, and so create the game first.
struct StepCase {
    const char* name;
    const char* script;
    int code;
    // Matched as a substring, so a case can give just the telling part of a long message, such as
    // the start of a list of fields.
    const char* message;  // a part of the failure; "" when it passes
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class ScenarioSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(ScenarioSteps, EndAsExpected) {
    const StepCase& c = GetParam();
    // A new game for each case keeps the coins and the clock of one walk out of the next; several
    // scripts count on starting with 0 coins.
    ScenarioGame game;
    // Clock steps are in UTC and the zone shifts just what the date code shows. In
    // ClockAndZoneReachTheDateCode, 23:30 on the 24th at +2 reads 01:30 on the 25th; one day later
    // at -05:00 it reads 18:30 on the 25th.
    const scenario_test::ScriptResult r = game.Run(c.script);
    EXPECT_EQ(r.code, c.code) << r.message;
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    // An empty string is found in any message, so the search above proves nothing for a passing
    // case; this comparison does.
    if (c.code == 0) {
        EXPECT_EQ(r.message, "");
    }
}

// Each walk reads as a player would tell it; the failing ones say where and what was found.
const StepCase kCases[] = {
    {"TapsReachTheHandler",
     "check save userData.goldCount = 0\n"
     "tap QuitView/Panel/Gold      # the handler adds 100 coins\n"
     "tap QuitView/Panel/Gold\n"
     "check text QuitView/Panel/Status = \"gold 200\"\n"
     "check save userData.goldCount = 200\n"
     "check save userData.goldCount >= 150\n",
     0, ""},
    {"TapAtAPointInCanvasUnits",
     "tap 360,980                 # the Gold button's centre\n"
     "tap 360,780                 # between buttons: nothing\n"
     "check save userData.goldCount = 100\n",
     0, ""},
    {"FullScenePathsWork",
     "tap MainScript/UICamera/Canvas/TripleUIRoot/ScenarioScreen/Panel/Gold\n"
     "check text QuitView/Panel/Status contains \"100\"\n",
     0, ""},
    {"ClockAndZoneReachTheDateCode",
     "clock 2026-12-24 23:30\n"
     "zone +2\n"
     "tap QuitView/Panel/Date\n"
     "check text QuitView/Panel/Status = \"2026-12-25 01:30\"\n"
     "clock advance 1d\n"
     "zone -05:00\n"
     "tap QuitView/Panel/Date\n"
     "check text QuitView/Panel/Status = \"2026-12-25 18:30\"\n",
     0, ""},
    {"SaveLookupsByIndexAndByKey",
     "check save userData.songDatas[1].songID = 2209\n"
     "check save userData.songDatas[songID=2210].Stars = 0\n"
     "check save userData.songDatas.0.songID = 2253\n"
     "check save userData.moveSpeed = 22\n"
     "check save userData.abString = Undefined\n"
     "check save userData.abString != \"B\"\n",
     0, ""},
    {"LanguageGoesThroughTheLanguageManager",
     "language German\n"
     "check save userData.Language = 15\n"
     "language ru\n"
     "check save userData.Language = 30\n",
     0, ""},
    {"StateAndVisibility",
     "check state Wind\n"
     "wait until state Wind within 1s\n"
     "check visible QuitView/Panel/Gold\n"
     "check hidden QuitView/Panel/Hidden\n"
     "check hidden TipsView\n"
     "wait until visible QuitView/Panel/Date\n",
     0, ""},
    {"WaitUntilTextSeesTheHandler",
     "tap QuitView/Panel/Gold\n"
     "wait until text QuitView/Panel/Status = \"gold 100\" within 1s\n"
     "wait until text QuitView/Panel/Gold contains \"Pla\"\n",
     0, ""},
    {"WaitUntilTextTimesOut", "wait until text QuitView/Panel/Status contains \"gold\" within 0.1s\n", 1,
     "not so within 0.1 s: found \"ready\""},
    {"FailedSaveCheckSaysWhatWasFound",
     "tap QuitView/Panel/Gold\n"
     "check save userData.goldCount = 300\n",
     1, "walk.txt:2: check save userData.goldCount = 300: found 100"},
    {"FailedTextCheckSaysWhatWasFound", "check text QuitView/Panel/Status = \"gold\"\n", 1,
     "walk.txt:1: check text QuitView/Panel/Status = \"gold\": found \"ready\""},
    {"UnknownSaveField", "check save userData.gold = 1\n", 1,
     "userData has no field 'gold' (fields: FirstLogic"},
    {"UnknownSaveFile", "check save wallet.gold = 1\n", 1, "no save file 'wallet' (files: userData"},
    {"ListIndexOutOfRange", "check save userData.songDatas[7].Stars = 0\n", 1,
     "userData.songDatas has 3 elements, no [7]"},
    {"FailedStateCheck", "check state BlockRun\n", 1, "the state is Wind"},
    {"TapOnAMissingNodeNamesIt", "tap QuitView/Panel/Nothing within 0.2s\n", 1,
     "no node QuitView/Panel/Nothing appeared within 0.2 s"},
    {"TapOnAHiddenNode", "tap QuitView/Panel/Hidden within 0.2s\n", 1, "the node is still not active"},
    {"TapOnALockedButton", "tap QuitView/Panel/Locked within 0.2s\n", 1, "not interactable"},
    {"TapOnACoveredButton", "tap QuitView/Panel/Covered within 0.2s\n", 1,
     "covered by MainScript/UICamera/Canvas/TripleUIRoot/ScenarioScreen/Panel/Cover"},
    {"WaitUntilTimesOut", "wait until hidden QuitView/Panel/Gold within 0.25s\n", 1,
     "not so within 0.25 s: it is visible"},
    {"WaitUntilStateTimesOut", "wait until state BlockRun within 0.1s\n", 1, "the state is Wind"},
    {"CheckVisibleOnAHiddenScreen", "check visible TipsView\n", 1, "there is no such node"},
    // A 3-D node is seen through the cameras: one without a drawn mesh never is.
    {"CheckVisibleOnA3DNodeWithoutAMesh", "check visible MainScript/CameraParent\n", 1,
     "it is without a mesh that is drawn"},
    {"CheckMusicSaysWhatTheSourcePlays", "check music 2209\n", 1, "the music source plays"},
    {"WaitUntilMusicTimesOut", "wait until music 2209 within 0.1s\n", 1,
     "not so within 0.1 s: the music source plays"},
    {"CheckMusicNeedsAName", "check music\n", 2, "a clip's name or none"},
    {"StopsAtTheFirstFailure",
     "check state Pause\n"
     "check state Wind\n",
     1, "walk.txt:1:"},
    {"BadLineExitsTwoNamingIt",
     "wait 2s\n"
     "# a comment\n"
     "tapp QuitView/Panel/Gold\n",
     2, "walk.txt:3: unknown step 'tapp'"},
    {"SongNeedsARunThisBuildLacks", "song 2209\n", 2,
     "walk.txt:1: song 2209: this build cannot start a song run"},
};

// The case names go into the test names unchanged, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Walks, ScenarioSteps, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScenarioSaves, KeyValueEntriesReadAsPrefs) {
    ScenarioGame game;
    // Written straight to the store, so the script below proves that `prefs.` reads key-value
    // entries and not fields of a save file.
    platform::Prefs().SetInt("getKeys", 2);
    EXPECT_EQ(game.Run("check save prefs.getKeys = 2\ncheck save prefs.getKeys < 3\n").code, 0);
    // An entry that was never set fails the step even when compared with 0: absence is reported
    // and not read as a default.
    const scenario_test::ScriptResult r = game.Run("check save prefs.chestKey = 0\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.message.find("no key-value entry 'chestKey'"), std::string::npos) << r.message;
}

TEST(ScenarioWaits, FramesAndSecondsOfGameTime) {
    ScenarioGame game;
    // At 60 frames a second, half a second and 30 frames are the same length.
    for (const char* script : {"wait 30 frames", "wait 0.5 s", "wait 500ms"}) {
        // All three scripts run on the same game, so `frames` has to count this walk alone and not
        // the total since the boot. 500 ms at 60 frames a second is 30 frames, plus the one in
        // which the step starts.
        const scenario_test::ScriptResult r = game.Run(script);
        EXPECT_EQ(r.code, 0) << r.message;
        // The step starts in one frame and the walk ends 30 frames later.
        EXPECT_EQ(r.frames, 31u) << script;
    }
}

TEST(ScenarioWaits, UntilVisibleSeesANodeTurnedOnLater) {
    ScenarioGame game;
    // Calls are keyed by absolute frame number, so the offset is added to the frames already run.
    // The node is looked up inside the call, and the lookup has to find it while it is still
    // inactive.
    platform::headless::ScriptCall(game.Frame() + 20,
                                   [] { app::FindScenarioNode("QuitView/Panel/Hidden")->SetActive(true); });
    // The tap after the wait shows that the node is usable as soon as the wait lets go.
    const scenario_test::ScriptResult r =
        game.Run("wait until visible QuitView/Panel/Hidden within 2s\ntap QuitView/Panel/Hidden\n");
    EXPECT_EQ(r.code, 0) << r.message;
    // The walk cannot end before the node appears at about frame 20. The upper bound leaves a few
    // frames for the tap and is far below the 120 frames of the 2 s limit, so a wait that noticed
    // the node late would fail here.
    EXPECT_GE(r.frames, 20u);
    EXPECT_LT(r.frames, 30u);
}

TEST(ScenarioWaits, ClockRunsWithGameTimeOncePinned) {
    ScenarioGame game;
    // After the clock step, time advances with the frames and not with the machine: 90 s of
    // waiting moves it to exactly 00:01:30, however fast the test runs.
    ASSERT_EQ(game.Run("clock 2026-01-01 00:00\nwait 90 s").code, 0);
    EXPECT_EQ(platform::UnixNowSeconds(), platform::UtcToUnix({2026, 1, 1, 0, 1, 30}));
    // The pinned clock survives into this second script. 00:01:30 plus 2 h 30 min is 02:31:30 UTC,
    // and +05:30 makes that 08:01:30 local time.
    ASSERT_EQ(game.Run("clock advance 2h 30m\nzone +05:30").code, 0);
    const platform::DateTime local = Utils::Time::TimeTool::StampToDate(platform::UnixNowSeconds());
    EXPECT_EQ(local.hour, 8);
    EXPECT_EQ(local.minute, 1);
    // The way back from local time has to use the same zone offset, or the stamp would be off by
    // five and a half hours.
    EXPECT_EQ(platform::LocalToUnix(local), platform::UnixNowSeconds());
}

// 2930000 days are about 8022 years: less than the span from 1970 to 9999, yet far more than the
// 56 years that lie between 1970 and the date set here. The clock has to hold at its lower end
// instead of turning negative.
TEST(ScenarioWaits, ClockShiftsStopAtTheFirstSettableDate) {
    ScenarioGame game;
    // Each shift is allowed; together they would pass 1970 by thousands of years.
    ASSERT_EQ(game.Run("clock 2026-01-01 00:00\nclock advance -2930000d\nclock advance -2930000d").code, 0);
    // Zero is the start of 1970 in UTC. The minute above it leaves room for game time that passes
    // while the script runs.
    EXPECT_GE(platform::UnixNowSeconds(), 0);
    EXPECT_LT(platform::UnixNowSeconds(), 60);
}

TEST(ScenarioDrag, PressesMovesAndReleasesAlongTheLine) {
    ScenarioGame game;
    std::vector<platform::PointerState> seen;
    // Records the pointer once a frame while the script drags, so each entry of `seen` is one
    // frame of the gesture.
    const int hook = platform::AddFrameHook(
        platform::FramePhase::Background, [&seen] { seen.push_back(platform::Pointer()); }, 45);
    const scenario_test::ScriptResult r = game.Run("drag 100,200 to 500,200 over 4 frames\n");
    // Taken off before the first ASSERT, which would leave the test at once: the hook refers to
    // `seen` and must not outlive it.
    platform::RemoveFrameHook(hook);
    ASSERT_EQ(r.code, 0) << r.message;
    // Canvas units are pixels at the reference size of the headless screen.
    ASSERT_GE(seen.size(), 6u);
    EXPECT_TRUE(seen[0].pressed);
    EXPECT_EQ(seen[0].position, glm::vec2(100.0f, 200.0f));
    // The 400 units are split evenly over 4 frames, so x goes from 100 through 200, 300 and 400 to
    // 500, with the button held throughout.
    for (size_t i = 1; i <= 4; ++i) {
        EXPECT_TRUE(seen[i].held);
        EXPECT_FLOAT_EQ(seen[i].position.x, 100.0f + 100.0f * static_cast<float>(i));
    }
    // The release has a frame of its own after the last move, at the end point, which is why at
    // least six samples are needed.
    EXPECT_TRUE(seen[5].released);
    EXPECT_EQ(seen[5].position, glm::vec2(500.0f, 200.0f));
}

TEST(ScenarioDrag, FromANodeThatIsNotThereFails) {
    ScenarioGame game;
    // The node exists in the screen but is turned off, so the refusal speaks of "not active" and
    // not of a missing node.
    const scenario_test::ScriptResult r = game.Run("drag QuitView/Panel/Hidden to 10,10\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.message.find("cannot start at QuitView/Panel/Hidden: not active"), std::string::npos)
        << r.message;
    // A refused drag must not leave the pointer down, or later steps would start in the middle of
    // a press.
    EXPECT_FALSE(platform::Pointer().held);
}

TEST(ScenarioHooks, SongAndAutoplayGoToTheProgram) {
    ScenarioGame game;
    std::vector<std::string> calls;
    app::ScenarioHooks hooks;
    // `why` is filled in even when the song is accepted. The first script still passes, so the
    // text counts just when the hook returns false.
    hooks.startSong = [&calls](int32_t id, std::string& why) {
        calls.push_back("song " + std::to_string(id));
        why = "no chart for " + std::to_string(id);
        return id == 2209;
    };
    hooks.setAutoplay = [&calls](bool on) { calls.emplace_back(on ? "autoplay on" : "autoplay off"); };
    EXPECT_EQ(game.Run("autoplay on\nsong 2209\nautoplay off\n", hooks).code, 0);
    const scenario_test::ScriptResult r = game.Run("song 7\n", hooks);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.message.find("song 7: no chart for 7"), std::string::npos) << r.message;
    // Comparing the whole list checks the order across both scripts, and that the refused song did
    // reach the hook.
    EXPECT_EQ(calls, (std::vector<std::string>{"autoplay on", "song 2209", "autoplay off", "song 7"}));
}

TEST(ScenarioScreenshot, SkippedWithANoteWithoutAWindow) {
    ScenarioGame game;
    // The parse result is dereferenced unchecked, so this script must stay valid. `error` may end
    // with the lambda because nothing reads it afterwards.
    app::Scenario scenario = *[] {
        std::string error;
        return app::ParseScenario("screenshot menu.png\ncheck state Wind\n", "walk.txt", error);
    }();
    // Built directly and not through Run(), whose result carries neither the notes nor the
    // screenshot request.
    app::ScenarioRunner runner(std::move(scenario), {});
    // The short waits on the game supply the frames in which this second runner advances. The
    // limit of five turns a runner that never finishes into a failure instead of an endless loop.
    for (int i = 0; i < 5 && !runner.Done(); ++i) game.Run("wait 1 frame");
    ASSERT_TRUE(runner.Done());
    EXPECT_EQ(runner.ExitCode(), 0);
    // Has to stop the test on a wrong count, since the next line reads the first note.
    ASSERT_EQ(runner.Notes().size(), 1u);
    EXPECT_EQ(runner.Notes()[0], "walk.txt:1: screenshot menu.png skipped: no window");
    EXPECT_FALSE(runner.TakeScreenshotRequest());
}

TEST(ScenarioLayout, ChecksTheOpenScreensInEveryLanguage) {
    ScenarioGame game;
    // The untouched screen passes first, so the failure below can come from nothing but the
    // changed label.
    EXPECT_EQ(game.Run("check layout all languages\n").code, 0);
    // A label that cannot fit is named with its scene path.
    app::FindScenarioNode("QuitView/Panel/Status")->GetComponent<platform::Text>()->text =
        "a status line far too long for its one line of text, even at the smallest size";
    // Without "all languages" the check reports on English here, and the message begins with that
    // language. The label was looked up by its short path but is reported by its full scene path.
    const scenario_test::ScriptResult r = game.Run("check layout\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.message.find(
                  "English: MainScript/UICamera/Canvas/TripleUIRoot/ScenarioScreen/Panel/Status: \"a status"),
              std::string::npos)
        << r.message;
}

}  // namespace
