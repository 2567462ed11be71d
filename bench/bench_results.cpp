// The results screen: opening it after a run (settling coins, stars and best score, building
// the three suggestions, the song header and the star pops), and a game frame while it is open.

#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "gameplay/BlockLogic.h"
#include "gameplay/GameRunData.h"
#include "save/UserDataCtrl.h"
#include "ui/AccountViewCtrl.h"

namespace {

// A booted game past the tutorial.
class BootedResults : public BenchGame {
  public:
    BootedResults() : BenchGame("results") {
        if (ok()) UserDataCtrl::Instance()->WriteNovice();
    }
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
        game.Frames();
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
        game.Frames();
    }
    AccountViewCtrl::Instance()->DisposeFrom();
}
BENCHMARK(BM_ResultsFrameWhileOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
