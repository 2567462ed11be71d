// The pre-run weapon picker on the booted game: one whole frame while the carousel is dragged
// across every weapon (content moved, cells wrapped across the seam, the centring step).

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/BenchGame.h"
#include "economy/SceneEquipViewCtrl.h"
#include "platform/core/Log.h"
#include "platform/uikit/ScrollRect.h"
#include "player/PlayerLogic.h"
#include "save/UserDataCtrl.h"
#include "ui/UIManager.h"

namespace {

// A brisk swipe: about a third of a cell per frame.
constexpr float kDragStep = 64.0f;

class PickerBenchGame : public BenchGame {
  public:
    PickerBenchGame()
        : BenchGame("picker", [] {
              platform::SetLogEnabled(false);
              UserDataCtrl::Instance()->WriteNovice();  // a returning player: the menu, not the tutorial run
              // The hammer and the screens belong to the boot that made them.
              ForgetScreens();
              PlayerLogic::ResetInstance();
          }) {
        if (!ok()) std::abort();
    }
    ~PickerBenchGame() {
        ForgetScreens();
        platform::SetLogEnabled(true);
    }

  private:
    static void ForgetScreens() {
        if (SceneEquipViewCtrl::HasInstance()) SceneEquipViewCtrl::Instance()->DisposeFrom();
        UIManager::ResetInstance();
    }
};

void BM_PickerDragFrame(benchmark::State& state) {
    PickerBenchGame game;
    SceneEquipViewCtrl* ctrl = SceneEquipViewCtrl::Instance();
    ctrl->OpenFrom();
    game.Frames(60);
    SceneEquipView* view = ctrl->GetSceneEquipView();
    if (!view || !view->scrollRect) {
        state.SkipWithError("no picker");
        return;
    }
    float direction = -1.0f;
    float travelled = 0.0f;
    const float turn = SceneEquipView::ItemWidth * static_cast<float>(view->allItemCount);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the API
        view->scrollRect->SetContentPosition({view->ContentX() + direction * kDragStep, 0.0f});
        game.Frames(1);
        // Across every weapon one way, then back.
        travelled += kDragStep;
        if (travelled >= turn) {
            travelled = 0.0f;
            direction = -direction;
        }
    }
    state.counters["weapons"] = static_cast<double>(view->allItemCount);
}
BENCHMARK(BM_PickerDragFrame)->Unit(benchmark::kMicrosecond);

// The same frame with the picker open and still, for the carousel's own share.
void BM_PickerStillFrame(benchmark::State& state) {
    PickerBenchGame game;
    SceneEquipViewCtrl::Instance()->OpenFrom();
    game.Frames(60);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the API
        game.Frames(1);
    }
}
BENCHMARK(BM_PickerStillFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
