// Writing and re-reading the player's profile: a crash-safe write (temporary file, flush,
// rename, key-value copy) and a cold read of the file.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Paths.h"
#include "save/JsonDataTool.h"
#include "save/UserDataCtrl.h"

namespace {

// A data folder and store of its own for the benchmark's lifetime.
class SaveBenchFolder {
  public:
    SaveBenchFolder() {
        platform::SetLogEnabled(false);
        char pattern[] = "/tmp/bench_save_XXXXXX";
        const char* dir = mkdtemp(pattern);
        if (!dir) std::abort();
        path_ = dir;
        platform::Folders folders = platform::DefaultFolders();
        folders.data = path_;
        std::string error;
        if (!platform::InitFolders(folders, &error)) std::abort();
        platform::SetPrefs(platform::KeyValueStore::Open(path_ / "prefs.sqlite"));
        UserDataCtrl::ResetInstance();
    }
    ~SaveBenchFolder() {
        UserDataCtrl::ResetInstance();
        platform::SetPrefs(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        platform::SetLogEnabled(true);
    }

  private:
    std::filesystem::path path_;
};

// A profile owning `songs` songs, each with stars and a best score.
UserData ProfileWithSongs(int songs) {
    UserData profile;
    profile.goldCount = 123456;
    profile.abString = "Archive";
    for (int i = 0; i < songs; ++i) {
        UserSongData& song = profile.songDatas.emplace_back(3000 + i, i % 4);
        song.topScore = 1000 + i * 37;
        song.difficultyModle = 1 + i % 3;
    }
    return profile;
}

void BM_WriteProfile(benchmark::State& state) {
    SaveBenchFolder folder;
    UserDataCtrl* ctrl = UserDataCtrl::Instance();
    ctrl->data(ProfileWithSongs(static_cast<int>(state.range(0))));
    int gold = 0;
    for (auto _ : state) {
        ctrl->AddGold(++gold % 2 ? 1 : -1);
        ctrl->WriteData();
    }
    state.SetLabel(std::to_string(JsonDataTool::ToText(ctrl->data())->size()) + " bytes");
}
BENCHMARK(BM_WriteProfile)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_ReadProfile(benchmark::State& state) {
    SaveBenchFolder folder;
    UserDataCtrl::Instance()->data(ProfileWithSongs(static_cast<int>(state.range(0))));
    UserDataCtrl::Instance()->dataChange = true;
    UserDataCtrl::Instance()->WriteData();
    // The controller's first read is exactly this call.
    const std::string path = UserDataCtrl::Instance()->path();
    for (auto _ : state) {
        benchmark::DoNotOptimize(JsonDataTool::ReadJson<UserData>(path, LoadMode::None));
    }
}
BENCHMARK(BM_ReadProfile)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_ParseProfileText(benchmark::State& state) {
    std::string text = *JsonDataTool::ToText(ProfileWithSongs(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(JsonDataTool::Parse<UserData>(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseProfileText)->Arg(0)->Arg(200);

}  // namespace
