// The main menu: a launch with the content cached, from the boot to the first frame with the
// menu laid out and drawn, and a menu frame with its background moving.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "app/App.h"
#include "economy/EquipViewCtrl.h"
#include "gameplay/GameLogic.h"
#include "gameplay/GameRunData.h"
#include "platform/core/FrameHooks.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/UiLayout.h"
#include "save/UserDataCtrl.h"
#include "ui/MainViewCtrl.h"
#include "ui/SettingViewCtrl.h"
#include "ui/SongViewCtrl.h"
#include "ui/UIManager.h"

namespace {

template <typename C>
void Retire() {
    if (!C::HasInstance()) return;
    C* c = C::Instance();
    c->UnRegistEventListen(c);
    C::ResetInstance();
}

// What a fresh process starts with: no screens, no run state, no scene.
void FreshProcess() {
    Retire<MainViewCtrl>();
    Retire<SongViewCtrl>();
    Retire<EquipViewCtrl>();
    Retire<SettingViewCtrl>();
    UIManager::ResetInstance();
    if (GameLogic::HasInstance()) {
        GameLogic* logic = GameLogic::Instance();
        logic->UnRegistEventListen(logic);
        GameLogic::ResetInstance();
    }
    GameRunData::ResetInstance();
    UserDataCtrl::ResetInstance();
    platform::SceneGraph::Instance().Clear();
}

std::filesystem::path DataDir() {
    return std::filesystem::temp_directory_path() / ("cadence-bench-menu-" + std::to_string(getpid()));
}

// A returning player's launch: the profile says the tutorial is done.
bool PrepareReturningPlayer() {
    app::AppOptions options;
    options.dataDir = DataDir();
    std::filesystem::create_directories(DataDir());
    std::string error;
    if (!app::OpenStorage(options, error)) return false;
    app::Boot();
    UserDataCtrl::Instance()->WriteNovice();
    app::Shutdown();
    FreshProcess();
    return true;
}

void BM_BootToDrawnMenu(benchmark::State& state) {
    if (!PrepareReturningPlayer()) {
        state.SkipWithError("storage did not open");
        return;
    }
    double time = 0.0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the API
        app::AppOptions options;
        options.dataDir = DataDir();
        std::string error;
        if (!app::OpenStorage(options, error)) {
            state.SkipWithError("storage did not open");
            break;
        }
        app::Boot();
        app::RunFrame(time += 1.0 / 60.0, {});
        platform::UpdateUiLayout(platform::SceneGraph::Instance());
        benchmark::DoNotOptimize(MainViewCtrl::Instance()->GetMainView());
        state.PauseTiming();
        app::Shutdown();
        FreshProcess();
        state.ResumeTiming();
    }
    std::error_code ec;
    std::filesystem::remove_all(DataDir(), ec);
}
BENCHMARK(BM_BootToDrawnMenu)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_MenuFrame(benchmark::State& state) {
    if (!PrepareReturningPlayer()) {
        state.SkipWithError("storage did not open");
        return;
    }
    app::AppOptions options;
    options.dataDir = DataDir();
    std::string error;
    if (!app::OpenStorage(options, error)) {
        state.SkipWithError("storage did not open");
        return;
    }
    app::Boot();
    double time = 0.0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the API
        app::RunFrame(time += 1.0 / 60.0, {});
        platform::UpdateUiLayout(platform::SceneGraph::Instance());
    }
    app::Shutdown();
    FreshProcess();
    std::error_code ec;
    std::filesystem::remove_all(DataDir(), ec);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
