// The song list: opening it with 200 songs (only the rows that fill the viewport are made),
// opening it again (the slide-in), and a game frame while the list scrolls.

#include <benchmark/benchmark.h>

#include <deque>
#include <vector>

#include "bench/BenchGame.h"
#include "platform/uikit/RecyclingList.h"
#include "save/UserDataCtrl.h"
#include "ui/SongViewCtrl.h"

namespace {

// A booted game past the tutorial, with 200 songs to list.
class BootedSongs : public BenchGame {
  public:
    BootedSongs() : BenchGame("songs") {
        if (!ok()) return;
        UserDataCtrl::Instance()->WriteNovice();
        // 200 songs made from the shipped rows, every lock kind among them.
        std::vector<SongList*> shipped = SongListMgr::Instance()->GetData();
        for (int i = 0; i < 200; ++i) {
            SongList row = *shipped[i % shipped.size()];
            row.id = 10000 + i;
            rows_.push_back(row);
        }
    }
    // A controller and a screen that have never been opened, over the 200 rows.
    SongViewCtrl* FreshList() {
        if (SongViewCtrl::HasInstance()) {
            SongViewCtrl* old = SongViewCtrl::Instance();
            old->UnRegistEventListen(old);
            SongViewCtrl::ResetInstance();
        }
        UIManager::Instance()->Dispose(UIView::SongView);
        SongViewCtrl* ctrl = SongViewCtrl::Instance();
        ctrl->songLis.clear();
        for (SongList& row : rows_) ctrl->songLis.push_back(&row);
        return ctrl;
    }

  private:
    std::deque<SongList> rows_;
};

void RowCounters(benchmark::State& state, SongViewCtrl* ctrl) {
    SongView* view = ctrl->GetSongView();
    if (!view || !view->scrollRect) return;
    state.counters["songs"] = view->scrollRect->TotalCount();
    state.counters["rows_made"] =
        view->scrollRect->CreatedRowCount() + view->newScrollRect->CreatedRowCount();
    state.counters["rows_visible"] = view->scrollRect->VisibleCount();
}

void BM_SongListFirstOpen200(benchmark::State& state) {
    BootedSongs game;
    if (!game.ok()) {
        state.SkipWithError("storage did not open");
        return;
    }
    SongViewCtrl* ctrl = nullptr;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the API
        state.PauseTiming();
        ctrl = game.FreshList();
        state.ResumeTiming();
        ctrl->OpenFrom();
        benchmark::DoNotOptimize(ctrl->GetView());
    }
    RowCounters(state, ctrl);
}
BENCHMARK(BM_SongListFirstOpen200)->Unit(benchmark::kMillisecond);

void BM_SongListReopen200(benchmark::State& state) {
    BootedSongs game;
    if (!game.ok()) {
        state.SkipWithError("storage did not open");
        return;
    }
    SongViewCtrl* ctrl = game.FreshList();
    ctrl->OpenFrom();
    game.Frames();
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the API
        ctrl->CloseFrom();
        ctrl->OpenFrom();
        state.PauseTiming();
        game.Frames();
        state.ResumeTiming();
    }
    RowCounters(state, ctrl);
}
BENCHMARK(BM_SongListReopen200)->Unit(benchmark::kMillisecond);

// A frame of the whole game while the list glides down one row a frame and back: the
// rebinding of the rows that come into view.
void BM_SongListScrollFrame200(benchmark::State& state) {
    BootedSongs game;
    if (!game.ok()) {
        state.SkipWithError("storage did not open");
        return;
    }
    SongViewCtrl* ctrl = game.FreshList();
    ctrl->OpenFrom();
    game.Frames();
    platform::RecyclingList* list = ctrl->GetSongView()->scrollRect;
    int index = 0;
    int step = 1;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the API
        index += step;
        if (index <= 0 || index >= 190) step = -step;
        list->ScrollToIndex(index);
        game.Frames();
    }
    RowCounters(state, ctrl);
}
BENCHMARK(BM_SongListScrollFrame200)->Unit(benchmark::kMicrosecond);

}  // namespace
