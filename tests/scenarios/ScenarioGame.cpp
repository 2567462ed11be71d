/*
 * Boots the game on a backend without a window, opens one small screen and plays text scripts
 * against it, a frame at a time. A tap on a button becomes a message id, the controller handles
 * it, and the answer lands in a status label that the same script can read back. Construction must
 * finish before a test plays its first walk, since it points the folders at the test data and
 * opens the screen. Walks on one object share the game and its frame counter, so coins and clock
 * carry over from one to the next.
 */
#include "tests/scenarios/ScenarioGame.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "frame/CommonComs.h"
#include "frame/Messages.h"
#include "frame/TimeTool.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Clock.h"
#include "platform/store/Paths.h"
#include "platform/uikit/Text.h"
#include "save/UserDataCtrl.h"
#include "tests/support/BuildPaths.h"

namespace scenario_test {
namespace {

constexpr std::array<uint16_t, 2> kIds{MsgId(QuitMes::Quit), MsgId(QuitMes::QuitClose)};
// No walk in these tests needs more; a runaway one fails instead of hanging.
constexpr uint64_t kFrameCap = 20000;

// With no open view or no such label the text is dropped quietly; a script's text check is then
// what fails.
void SetStatus(const std::string& text) {
    ViewBase* view = UIManager::Instance()->GetView(UIView::QuitView);
    if (auto* status = view ? view->FindCom<platform::Text>("Panel/Status") : nullptr) status->text = text;
}

}  // namespace

platform::Node* TestScreenView::_root() const { return CommonComs::TripleUIRoot; }

void TestScreenView::InitCommponent() {
    WireButton("Panel/Gold", MsgId(QuitMes::Quit));
    WireButton("Panel/Date", MsgId(QuitMes::QuitClose));
}

std::span<const uint16_t> TestScreenCtrl::msgIds() const { return kIds; }

void TestScreenCtrl::ProcessEvent(const MessageBody& m) {
    if (m.msgId == MsgId(QuitMes::Quit)) {
        UserDataCtrl::Instance()->AddGold(100);
        SetStatus("gold " + std::to_string(UserDataCtrl::Instance()->GetAllGold()));
    } else if (m.msgId == MsgId(QuitMes::QuitClose)) {
        // Time and zone both come from the game's own date code, so clock and zone steps show
        // here: 2026-12-24 23:30 UTC at +2 reads "2026-12-25 01:30".
        const platform::DateTime d = Utils::Time::TimeTool::StampToDate(Utils::Time::TimeTool::ToTimestamp());
        SetStatus(fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", d.year, d.month, d.day, d.hour, d.minute));
    }
}

ScenarioGame::ScenarioGame() : backend_(platform::CreateHeadlessBackend()) {
    platform::headless::ClearScript();
    platform::BackendConfig config;
    std::string error;
    backend_->Init(config, &error);
    platform::Folders folders = platform::DefaultFolders();
    // Members are built before this body runs, so the booted game already has its data folder
    // here.
    folders.data = game_.DataFolder();
    folders.resourceRoots.insert(folders.resourceRoots.begin(),
                                 std::filesystem::path(CADENCE_TEST_DATA) / "scenarios");
    // GoogleTest's fatal assertions cannot be used in a constructor, hence a recorded failure that
    // lets construction go on.
    if (!platform::InitFolders(folders, &error)) ADD_FAILURE() << error;
    TestScreenCtrl::Instance()->OpenFrom();
    // One frame lays the screen out, as the game's first frame would.
    Run("wait 1 frame");
}

ScenarioGame::~ScenarioGame() {
    // The body runs before the members are destroyed, so the screen closes while game and backend
    // still exist. The last two resets keep scripted input and a pinned clock from reaching the
    // next test.
    TestScreenCtrl::Instance()->DisposeFrom();
    UIManager::ResetInstance();
    platform::headless::ClearScript();
    platform::ResetWallClock();
}

ScriptResult ScenarioGame::Run(std::string_view script, const app::ScenarioHooks& hooks) {
    ScriptResult result;
    std::optional<app::Scenario> scenario = app::ParseScenario(script, "walk.txt", result.message);
    // A script that does not parse and a step the hooks cannot serve end alike: code 2, a message
    // and zero frames.
    if (scenario && !app::ScenarioRunner::CheckSupported(*scenario, hooks, result.message)) scenario.reset();
    if (!scenario) {
        result.code = 2;
        return result;
    }
    app::ScenarioRunner runner(std::move(*scenario), hooks);
    const uint64_t first = frame_;
    // Nothing here steps the runner; it advances while the game's frames run. The cap counts from
    // this walk's first frame, not from the game's.
    while (!runner.Done() && frame_ - first < kFrameCap) {
        std::vector<platform::AppEvent> events;
        backend_->BeginFrame(events);
        ++frame_;
        game_.Frames(1);
    }
    EXPECT_TRUE(runner.Done()) << "the walk ran past " << kFrameCap << " frames";
    result.code = runner.ExitCode();
    result.message = runner.Failure();
    result.frames = frame_ - first;
    return result;
}

}  // namespace scenario_test
