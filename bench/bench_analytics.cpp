// Analytics events: what the frame thread pays to send them (a conversion and a hand-over
// to the writer thread), against the writer's own cost of getting them into the file.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/analytics/Analytics.h"
#include "platform/core/Log.h"
#include "platform/store/Paths.h"
#include "services/AnalyticsMgr.h"

namespace {

// A data folder of its own for the benchmark's lifetime.
class AnalyticsBenchFolder {
  public:
    AnalyticsBenchFolder() {
        platform::SetLogEnabled(false);
        char pattern[] = "/tmp/bench_analytics_XXXXXX";
        const char* dir = mkdtemp(pattern);
        if (!dir) std::abort();
        path_ = dir;
        platform::Folders folders = platform::DefaultFolders();
        folders.data = path_;
        std::string error;
        if (!platform::InitFolders(folders, &error)) std::abort();
    }
    ~AnalyticsBenchFolder() {
        platform::analytics::FlushEvents();
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        platform::SetLogEnabled(true);
    }

  private:
    std::filesystem::path path_;
};

// The run's reward event: three text parameters, as the run sends it.
std::vector<AnalyticsParam> RewardParams() {
    return {AnalyticsParam::Text(AnalyticsParamName::Song_name, "Neon Rain"),
            AnalyticsParam::Text(AnalyticsParamName::Newguide, AnalyticsBool::False),
            AnalyticsParam::Text(AnalyticsParamName::Endless, AnalyticsBool::False)};
}

// Frame thread only: 1000 events handed over; the writer's work is outside the timing.
void BM_LoginEvent1000HandOver(benchmark::State& state) {
    AnalyticsBenchFolder folder;
    const std::vector<AnalyticsParam> params = RewardParams();
    AnalyticsMgr* analytics = AnalyticsMgr::Instance();
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the API
        for (int i = 0; i < 1000; ++i) analytics->LoginEvent(AnalyticsEvent::Game_reward, params);
        state.PauseTiming();
        platform::analytics::FlushEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_LoginEvent1000HandOver)->Unit(benchmark::kMicrosecond);

// The same 1000 events until they are in the file: hand-over plus the writer's formatting
// and appending, which the frame never waits for.
void BM_LoginEvent1000UntilWritten(benchmark::State& state) {
    AnalyticsBenchFolder folder;
    const std::vector<AnalyticsParam> params = RewardParams();
    AnalyticsMgr* analytics = AnalyticsMgr::Instance();
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the API
        for (int i = 0; i < 1000; ++i) analytics->LoginEvent(AnalyticsEvent::Game_reward, params);
        platform::analytics::FlushEvents();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_LoginEvent1000UntilWritten)->Unit(benchmark::kMicrosecond);

}  // namespace
