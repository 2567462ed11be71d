// A language switch from the language screen with the main menu, the song list, the
// settings and the language screen all made: every one of them takes the new texts, and the
// interface is laid out again, as the next frame would.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "app/App.h"
#include "config/LanguageMgr.h"
#include "platform/scene/SceneGraph.h"
#include "platform/store/DiskWriter.h"
#include "platform/uikit/UiLayout.h"
#include "save/UserDataCtrl.h"
#include "ui/LanguageRelabel.h"
#include "ui/LanguageViewCtrl.h"
#include "ui/SettingViewCtrl.h"

namespace {

std::filesystem::path DataDir() {
    return std::filesystem::temp_directory_path() / ("cadence-bench-settings-" + std::to_string(getpid()));
}

void BM_LanguageSwitchRelabelsOpenScreens(benchmark::State& state) {
    app::AppOptions options;
    options.dataDir = DataDir();
    std::filesystem::create_directories(DataDir());
    std::string error;
    if (!app::OpenStorage(options, error)) {
        state.SkipWithError("storage did not open");
        return;
    }
    app::Boot();
    UserDataCtrl::Instance()->WriteNovice();
    app::RunFrame(1.0 / 60.0, {});
    SettingViewCtrl::Instance()->OpenFrom();
    LanguageViewCtrl::Instance()->OpenFrom();
    app::RunFrame(2.0 / 60.0, {});
    platform::UpdateUiLayout(platform::SceneGraph::Instance());

    bool german = false;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the API
        german = !german;
        LanguageViewCtrl::Instance()->ChangeLanguage(german ? 15 : 22);
        platform::UpdateUiLayout(platform::SceneGraph::Instance());
    }
    state.counters["controllers"] = LanguageRelabel::Count();
    platform::WaitForWrites();
    app::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(DataDir(), ec);
}
BENCHMARK(BM_LanguageSwitchRelabelsOpenScreens)->Unit(benchmark::kMillisecond);

}  // namespace
