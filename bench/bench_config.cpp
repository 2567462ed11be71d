// Table loading and chart parsing: what a cold start and a song start pay.

#include <benchmark/benchmark.h>

#include <string>

#include "config/ADSID.h"
#include "config/BattleList.h"
#include "config/Difficulty.h"
#include "config/EquipList.h"
#include "config/LanguageMgr.h"
#include "config/Language_List.h"
#include "config/Legendweapon_list.h"
#include "config/SceneList.h"
#include "config/SongList.h"
#include "music/Mp3DataMgr.h"
#include "save/JsonDataTool.h"

namespace {

// A manager of its own each time: the shared instances would be kept alive once replaced.
template <typename Mgr>
size_t LoadFresh() {
    Mgr mgr;
    return mgr.Count();
}

void BM_LoadEveryTable(benchmark::State& state) {
    size_t rows = 0;
    for (auto _ : state) {
        rows = LoadFresh<SongListMgr>() + LoadFresh<EquipListMgr>() + LoadFresh<SceneListMgr>() +
               LoadFresh<DifficultyMgr>() + LoadFresh<BattleMgr>() + LoadFresh<LegendweaponMgr>() +
               LoadFresh<ADSMgr>() + LoadFresh<LanguageMgr>() + LoadFresh<LanguageListMgr>();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_LoadEveryTable)->Unit(benchmark::kMicrosecond);

// Five minutes at 150 beats a minute: 750 beats of mixed blocks, rests and holds.
std::string FiveMinuteMain() {
    const char* bar[] = {"C1[K]",  "B1[K]", "empty[J]", "D1[KL]",   "C1[L]",
                         "E1[HJ]", "F1[M]", "C1[N]",    "empty[O]", "C1[JK]"};
    std::string main;
    int64_t units = 0;
    const int64_t total = 750 * 32;
    for (int i = 0; units < total; ++i) {
        std::string_view entry = bar[i % 10];
        if (!main.empty()) main += ',';
        main += entry;
        units += Mp3DataMgr::CheckBody(entry.substr(entry.find('[') + 1));
    }
    return main + ",C-99[J]";
}

void BM_ParseFiveMinuteMain(benchmark::State& state) {
    const std::string main = FiveMinuteMain();
    size_t entries = 0;
    for (auto _ : state) {
        auto parsed = Mp3DataMgr::AnalysisMain(main);
        entries = parsed->size();
        benchmark::DoNotOptimize(parsed);
    }
    state.counters["entries"] = static_cast<double>(entries);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * main.size()));
}
BENCHMARK(BM_ParseFiveMinuteMain)->Unit(benchmark::kMicrosecond);

// The whole read of one chart document: JSON, then the entry string.
void BM_ReadFiveMinuteChart(benchmark::State& state) {
    const std::string document =
        R"({"id":2209,"name":"Neon Drift","author":"Mira Vale","chapters":[{"bpm":150,)"
        R"("beats":"4","baseBeats":"4","periods":[{"main":")" +
        FiveMinuteMain() + R"(","second":""}]}]})";
    for (auto _ : state) {
        std::optional<Mp3Data> file = JsonDataTool::Parse<Mp3Data>(document);
        std::shared_ptr<OneMp3> chart = Mp3DataMgr::Build(*file, "bench");
        benchmark::DoNotOptimize(chart);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
BENCHMARK(BM_ReadFiveMinuteChart)->Unit(benchmark::kMicrosecond);

}  // namespace
