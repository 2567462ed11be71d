#pragma once
// The booted game on the headless backend with one test screen open (QuitView on the top
// root, from tests/data/scenarios): its "Gold" button adds 100 coins and its "Date" button
// shows the local date and time as the game's date code sees it, both in "Panel/Status".
// Run() plays a script on it the way `cadence --script` does.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/ScenarioRunner.h"
#include "platform/backend/Backend.h"
#include "tests/support/TestSupport.h"
#include "ui/ViewCtrl.h"

namespace scenario_test {

class TestScreenView : public ViewBase {
  public:
    std::string _path() const override { return "Prefabs/Test/ScenarioScreen"; }
    platform::Node* _root() const override;
    UIView _UIType() const override { return UIView::QuitView; }
    void InitCommponent() override;
};

class TestScreenCtrl : public ViewCtrl<TestScreenCtrl> {
  public:
    TestScreenCtrl() { UIManager::RegisterView<TestScreenView>(UIView::QuitView); }
    UIView _UIType() const override { return UIView::QuitView; }
    std::span<const uint16_t> msgIds() const override;
    void ProcessEvent(const MessageBody& m) override;
};

struct ScriptResult {
    int code = -1;        // 0 passed, 1 failed, 2 bad script
    std::string message;  // the parse error or the failure
    uint64_t frames = 0;  // frames the walk took
};

class ScenarioGame {
  public:
    ScenarioGame();
    ~ScenarioGame();
    ScenarioGame(const ScenarioGame&) = delete;
    ScenarioGame& operator=(const ScenarioGame&) = delete;

    ScriptResult Run(std::string_view script, const app::ScenarioHooks& hooks = {});
    // Frames run so far (headless scripts are keyed by the next one).
    uint64_t Frame() const { return frame_; }

  private:
    std::unique_ptr<platform::Backend> backend_;
    testing_support::BootedGame game_;
    uint64_t frame_ = 0;
};

}  // namespace scenario_test
