// The ore mine on the booted game: opening the screen (first and later openings), the start of the ore
// scatter (three tokens launched) and one frame while tokens fly and rows fill.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench/BenchGame.h"
#include "config/EquipList.h"
#include "economy/OreViewCtrl.h"
#include "platform/core/Log.h"
#include "player/PlayerLogic.h"
#include "ui/AccountViewCtrl.h"
#include "ui/UIManager.h"

namespace {

// The game booted on a data folder of its own for the benchmark's lifetime.
class OreBenchGame : public BenchGame {
  public:
    OreBenchGame()
        : BenchGame("ore", [] {
              platform::SetLogEnabled(false);
              // The hammer and the screens belong to the boot that made them.
              ForgetScreens();
              PlayerLogic::ResetInstance();
          }) {
        if (!ok()) std::abort();
    }
    ~OreBenchGame() {
        ForgetScreens();
        platform::SetLogEnabled(true);
    }

  private:
    static void ForgetScreens() {
        if (OreViewCtrl::HasInstance()) OreViewCtrl::Instance()->DisposeFrom();
        if (AccountViewCtrl::HasInstance()) AccountViewCtrl::Instance()->DisposeFrom();
        OreViewCtrl::IsMainView = false;
        UIManager::ResetInstance();
    }
};

// Three ore weapons far from complete, so every token carries ore.
std::vector<EquipList> Weapons() {
    std::vector<EquipList> out;
    for (EquipList* row : EquipListMgr::Instance()->GetData()) {
        if (row->unlock == 3 && out.size() < 3) {
            out.push_back(*row);
            out.back().cost = 1000000;
            out.back().quality = 0;
        }
    }
    return out;
}

void BM_OreOpen(benchmark::State& state) {
    OreBenchGame game;
    OreViewCtrl* ctrl = OreViewCtrl::Instance();
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the API
        ctrl->OpenFrom();
        state.PauseTiming();
        game.Frames(2);
        ctrl->CloseFrom();
        game.Frames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OreOpen)->Unit(benchmark::kMicrosecond);

// The first opening: the template instantiated and its rows and tokens found.
void BM_OreFirstOpen(benchmark::State& state) {
    OreBenchGame game;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the API
        OreViewCtrl::Instance()->OpenFrom();
        state.PauseTiming();
        game.Frames(2);
        OreViewCtrl::Instance()->DisposeFrom();
        game.Frames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OreFirstOpen)->Unit(benchmark::kMicrosecond);

void BM_OreScatterStart(benchmark::State& state) {
    OreBenchGame game;
    OreViewCtrl* ctrl = OreViewCtrl::Instance();
    ctrl->OpenFrom();
    game.Frames(60);
    OreView* view = ctrl->GetOreView();
    if (!view) {
        state.SkipWithError("no ore screen");
        return;
    }
    const std::vector<EquipList> weapons = Weapons();
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the API
        state.PauseTiming();
        view->ShowEquips(weapons);
        state.ResumeTiming();
        view->PlayDimonAnimation();
        state.PauseTiming();
        game.Frames(200);  // lands and fills before the next launch
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OreScatterStart)->Unit(benchmark::kMicrosecond)->Iterations(30);

// A whole frame of the game while the scatter plays (tokens, slider tweens, the stored ores).
void BM_OreScatterFrame(benchmark::State& state) {
    OreBenchGame game;
    OreViewCtrl* ctrl = OreViewCtrl::Instance();
    ctrl->OpenFrom();
    game.Frames(60);
    OreView* view = ctrl->GetOreView();
    if (!view) {
        state.SkipWithError("no ore screen");
        return;
    }
    const std::vector<EquipList> weapons = Weapons();
    int frame = 0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the API
        if (frame % 200 == 0) {
            state.PauseTiming();
            view->ShowEquips(weapons);
            view->PlayDimonAnimation();
            state.ResumeTiming();
        }
        ++frame;
        game.Frames(1);
    }
}
BENCHMARK(BM_OreScatterFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
