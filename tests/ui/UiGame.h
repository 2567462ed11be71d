#pragma once
// The booted game on the headless backend, so that scripted touches (TapNode) reach the
// screens, plus the test screens used by the framework tests: a dialog on each root built
// from the test template, each with a controller that records its messages.

#include <filesystem>
#include <memory>
#include <vector>

#include "economy/SingInViewCtrl.h"
#include "frame/CommonComs.h"
#include "platform/backend/Backend.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/store/Paths.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TestSupport.h"
#include "ui/ViewCtrl.h"

namespace ui_test {

// Forgets the screen manager and the controllers (each test starts with fresh ones).
void ResetTestControllers();

class UiGame {
  public:
    UiGame() : backend_(MakeBackend()), game_() {
        // A fresh profile is due its sign-in reward, offered at boot above every screen;
        // the screens under test start without it (its own tests open it).
        if (SingInViewCtrl::HasInstance()) SingInViewCtrl::Instance()->DisposeFrom();
        platform::headless::ClearScript();
        // The test screens' templates are found beside the game's.
        platform::Folders folders = platform::DefaultFolders();
        folders.data = game_.DataFolder();
        folders.resourceRoots.insert(folders.resourceRoots.begin(),
                                     std::filesystem::path(CADENCE_TEST_DATA) / "uikit");
        std::string error;
        platform::InitFolders(folders, &error);
        ResetTestControllers();
    }
    ~UiGame() {
        ResetTestControllers();
        platform::headless::ClearScript();
    }

    // Runs frames through the backend (scripted input first, as in the game).
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            std::vector<platform::AppEvent> events;
            backend_->BeginFrame(events);
            ++frame_;
            game_.Frames(1);
        }
    }
    // The number of the next frame to run (scripts are keyed by it).
    uint64_t NextFrame() const { return frame_ + 1; }
    testing_support::BootedGame& Game() { return game_; }

  private:
    static std::unique_ptr<platform::Backend> MakeBackend() {
        auto b = platform::CreateHeadlessBackend();
        platform::BackendConfig config;
        std::string error;
        b->Init(config, &error);
        return b;
    }
    std::unique_ptr<platform::Backend> backend_;
    testing_support::BootedGame game_;
    uint64_t frame_ = 0;
};

// A screen from the test template; the root is chosen per screen id.
class ScenarioView : public ViewBase {
  public:
    explicit ScenarioView(UIView id, std::string path = "Prefabs/Test/UiScenario")
        : id_(id), path_(std::move(path)) {}
    std::string _path() const override { return path_; }
    platform::Node* _root() const override;
    UIView _UIType() const override { return id_; }
    void InitCommponent() override;
    int inits = 0;

  private:
    UIView id_;
    std::string path_;
};

// Controllers of three test screens: QuitView (triple root), SongInforView (second root)
// and MissView (main root, its template missing).
template <typename Self, UIView Id, uint16_t Msg>
class RecordingCtrl : public ViewCtrl<Self> {
  public:
    RecordingCtrl() {
        UIManager::RegisterView(Id, [] { return MakeView(); });
    }
    UIView _UIType() const override { return Id; }
    std::span<const uint16_t> msgIds() const override { return {ids_}; }
    void ProcessEvent(const MessageBody& m) override { received.push_back(m.msgId); }
    std::vector<uint16_t> received;
    int marker = 0;  // a field that starts again in a fresh controller

  private:
    static std::shared_ptr<ViewBase> MakeView();
    inline static const uint16_t ids_[1] = {Msg};
};

class QuitCtrl : public RecordingCtrl<QuitCtrl, UIView::QuitView, 35> {};
class InfoCtrl : public RecordingCtrl<InfoCtrl, UIView::SongInforView, 51> {};
class MissCtrl : public RecordingCtrl<MissCtrl, UIView::MissView, 34> {};

template <typename Self, UIView Id, uint16_t Msg>
std::shared_ptr<ViewBase> RecordingCtrl<Self, Id, Msg>::MakeView() {
    if (Id == UIView::MissView) return std::make_shared<ScenarioView>(Id, "Prefabs/Test/NoSuchScreen");
    return std::make_shared<ScenarioView>(Id);
}

// The message each test screen's button sends.
uint16_t ButtonMessage(UIView id);

}  // namespace ui_test
