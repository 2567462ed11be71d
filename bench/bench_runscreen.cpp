// The run screen: opening it for a run, a game frame with a hit (score, coin estimate and
// flash), a combo pop, a sparkle and a heart blinking out, and opening the revive offer.

#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "gameplay/GameLogic.h"
#include "gameplay/GameRunData.h"
#include "save/UserDataCtrl.h"
#include "ui/DiedViewCtrl.h"
#include "ui/GameRunViewCtrl.h"

namespace {

// A booted game past the tutorial.
class BootedRun : public BenchGame {
  public:
    BootedRun() : BenchGame("run", [] { UserDataCtrl::Instance()->WriteNovice(); }) {  // no tutorial run
        // Controllers of an earlier game in this process belong to its screens: fresh ones.
        Retire<GameRunViewCtrl>();
        Retire<DiedViewCtrl>();
    }
    template <typename C>
    static void Retire() {
        if (!C::HasInstance()) return;
        C* old = C::Instance();
        old->UnRegistEventListen(old);
        C::ResetInstance();
        UIManager::Instance()->Dispose(old->_UIType());
    }
};

void BM_RunScreenOpen(benchmark::State& state) {
    BootedRun game;
    if (!game.ok()) {
        state.SkipWithError("storage did not open");
        return;
    }
    GameRunViewCtrl* ctrl = GameRunViewCtrl::Instance();
    ctrl->OpenFrom();       // the first opening makes the screen; later runs reopen it
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the API
        state.PauseTiming();
        ctrl->CloseFrom();
        state.ResumeTiming();
        ctrl->OpenFrom();
    }
}
BENCHMARK(BM_RunScreenOpen)->Unit(benchmark::kMicrosecond);

void BM_RunScreenFirstOpen(benchmark::State& state) {
    BootedRun game;
    if (!game.ok()) {
        state.SkipWithError("storage did not open");
        return;
    }
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the API
        state.PauseTiming();
        if (GameRunViewCtrl::HasInstance()) GameRunViewCtrl::Instance()->DisposeFrom();
        state.ResumeTiming();
        GameRunViewCtrl::Instance()->OpenFrom();
    }
}
BENCHMARK(BM_RunScreenFirstOpen)->Unit(benchmark::kMicrosecond);

// One whole game frame with a hit, its combo pop and sparkle, and every 20th frame a heart
// lost (its blink runs through the frames after).
void BM_RunScreenHitFrame(benchmark::State& state) {
    BootedRun game;
    if (!game.ok()) {
        state.SkipWithError("storage did not open");
        return;
    }
    GameRunViewCtrl* ctrl = GameRunViewCtrl::Instance();
    GameLogic::Instance()->GameReady();
    if (!ctrl->GetGameRunView()) {
        state.SkipWithError("the run screen's template did not load");
        return;
    }
    GameRunData* run = GameRunData::Instance();
    int combo = 0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the API
        ++combo;
        run->Addsorce(GameRunData::SorceForCombo(combo));
        ctrl->ShakeSlight();
        ctrl->HitLogic();
        ctrl->SetComboValue(combo, true);
        if (combo % 20 == 0) {
            run->health = 3;
            ctrl->SetHeathValue();
            ctrl->RefreshHeath(2);
        }
        game.Frames();
    }
}
BENCHMARK(BM_RunScreenHitFrame)->Unit(benchmark::kMicrosecond);

void BM_ReviveOfferOpen(benchmark::State& state) {
    BootedRun game;
    if (!game.ok()) {
        state.SkipWithError("storage did not open");
        return;
    }
    GameLogic::Instance()->SetState(GameState::Died);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the API
        DiedViewCtrl::Instance()->OpenFrom();
        state.PauseTiming();
        DiedViewCtrl::Instance()->CloseFrom();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReviveOfferOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
