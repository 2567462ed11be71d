// The results screen: opening it after a run (settling coins, stars and best score, building
// the three suggestions, the song header and the star pops), and a game frame while it is open.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "app/App.h"
#include "gameplay/BlockLogic.h"
#include "gameplay/GameRunData.h"
#include "save/UserDataCtrl.h"
#include "ui/AccountViewCtrl.h"

namespace {

// A booted game on a data folder of its own, past the tutorial.
class BootedResults {
  public:
    BootedResults() {
        dir_ = std::filesystem::temp_directory_path() / ("cadence-bench-results-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        app::AppOptions options;
        options.dataDir = dir_;
        std::string error;
        ok_ = app::OpenStorage(options, error);
        if (!ok_) return;
        app::Boot();
        UserDataCtrl::Instance()->WriteNovice();
    }
    ~BootedResults() {
        if (ok_) app::Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    bool ok() const { return ok_; }
    void Frame() { app::RunFrame(time_ += 1.0 / 60.0, {}); }

  private:
    std::filesystem::path dir_;
    bool ok_ = false;
    double time_ = 0.0;
};

void FinishedRun() {
    BlockLogic::Instance()->lastSongId = 2209;
    GameRunData* run = GameRunData::Instance();
    run->nowStar = 2;
    run->sorce = 420;
    run->hitGoldCount = 6;
}

void BM_ResultsOpenAndSettle(benchmark::State& state) {
    BootedResults game;
    if (!game.ok()) {
        state.SkipWithError("storage did not open");
        return;
    }
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the API
        FinishedRun();
        AccountViewCtrl::Instance()->OpenFrom();
        benchmark::DoNotOptimize(AccountViewCtrl::Instance()->GetView());
        state.PauseTiming();
        AccountViewCtrl::Instance()->DisposeFrom();
        game.Frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ResultsOpenAndSettle)->Unit(benchmark::kMillisecond);

void BM_ResultsFrameWhileOpen(benchmark::State& state) {
    BootedResults game;
    if (!game.ok()) {
        state.SkipWithError("storage did not open");
        return;
    }
    FinishedRun();
    AccountViewCtrl::Instance()->OpenFrom();
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the API
        game.Frame();
    }
    AccountViewCtrl::Instance()->DisposeFrom();
}
BENCHMARK(BM_ResultsFrameWhileOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
