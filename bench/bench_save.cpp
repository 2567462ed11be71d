// Writing and re-reading the player's profile: what a save costs the frame thread (the bytes
// handed to the writer thread), the whole crash-safe write (temporary file, flush, rename,
// key-value copy) until it is durable, a purchase's save step both ways, and a cold read of
// the file.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/DiskWriter.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Paths.h"
#include "save/AccountSongDataCtrl.h"
#include "save/EquipDataMgr.h"
#include "save/JsonDataTool.h"
#include "save/LogEventDataCtrl.h"
#include "save/PauseSaves.h"
#include "save/SaveStep.h"
#include "save/SceneDataCtrl.h"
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
        ResetControllers();
    }
    ~SaveBenchFolder() {
        ResetControllers();
        platform::SetPrefs(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        platform::SetLogEnabled(true);
    }

  private:
    static void ResetControllers() {
        UserDataCtrl::ResetInstance();
        EquipDataMgr::ResetInstance();
        SceneDataCtrl::ResetInstance();
        LogEventDataCtrl::ResetInstance();
        AccountSongDataCtrl::ResetInstance();
    }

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

// The frame thread's part of a save: serialising and handing the bytes over. The writer is
// idle at the start of each save, as it is in play, and its work is not counted.
void BM_SaveFrameThreadCost(benchmark::State& state) {
    SaveBenchFolder folder;
    UserDataCtrl* ctrl = UserDataCtrl::Instance();
    ctrl->data(ProfileWithSongs(static_cast<int>(state.range(0))));
    int gold = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        ctrl->AddGold(++gold % 2 ? 1 : -1);
        ctrl->WriteData();
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        platform::WaitForWrites();
    }
    state.SetLabel(std::to_string(JsonDataTool::ToText(ctrl->data())->size()) + " bytes");
}
BENCHMARK(BM_SaveFrameThreadCost)->Arg(0)->Arg(16)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The frame thread's part of a pause: the five pause saves handed over (WritePauseSaves
// then waits until they are durable, which BM_PauseSavesUntilDurable counts).
void BM_PauseFrameThreadCost(benchmark::State& state) {
    SaveBenchFolder folder;
    UserDataCtrl::Instance()->data(ProfileWithSongs(20));
    platform::WaitForWrites();
    for (auto _ : state) {
        UserDataCtrl::Instance()->dataChange = true;
        EquipDataMgr::Instance()->dataChange = true;
        SceneDataCtrl::Instance()->dataChange = true;
        LogEventDataCtrl::Instance()->dataChange = true;
        AccountSongDataCtrl::Instance()->dataChange = true;
        auto start = std::chrono::steady_clock::now();
        UserDataCtrl::Instance()->WriteData();
        EquipDataMgr::Instance()->WriteData();
        SceneDataCtrl::Instance()->WriteData();
        LogEventDataCtrl::Instance()->WriteData();
        AccountSongDataCtrl::Instance()->WriteData();
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        platform::WaitForWrites();
    }
}
BENCHMARK(BM_PauseFrameThreadCost)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A save until it is on the disk: the writer thread's fsyncs.
void BM_SaveUntilDurable(benchmark::State& state) {
    SaveBenchFolder folder;
    UserDataCtrl* ctrl = UserDataCtrl::Instance();
    ctrl->data(ProfileWithSongs(static_cast<int>(state.range(0))));
    int gold = 0;
    for (auto _ : state) {
        ctrl->AddGold(++gold % 2 ? 1 : -1);
        ctrl->WriteData();
        platform::WaitForWrites();
    }
}
BENCHMARK(BM_SaveUntilDurable)->Arg(0)->Arg(16)->Arg(200)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A pause as the game makes it: the five saves handed over, then waited for.
void BM_PauseSavesUntilDurable(benchmark::State& state) {
    SaveBenchFolder folder;
    UserDataCtrl::Instance()->data(ProfileWithSongs(20));
    platform::WaitForWrites();
    for (auto _ : state) {
        UserDataCtrl::Instance()->dataChange = true;
        EquipDataMgr::Instance()->dataChange = true;
        SceneDataCtrl::Instance()->dataChange = true;
        LogEventDataCtrl::Instance()->dataChange = true;
        AccountSongDataCtrl::Instance()->dataChange = true;
        WritePauseSaves();
    }
}
BENCHMARK(BM_PauseSavesUntilDurable)->UseRealTime()->Unit(benchmark::kMillisecond);

// A weapon purchase as a window's frame makes it: the coins and the weapon in one step, its
// transaction and files handed over; the confirmation comes in a later frame.
void BM_PurchaseStepFrameThreadCost(benchmark::State& state) {
    SaveBenchFolder folder;
    SetSaveStepsWait(false);
    UserDataCtrl::Instance()->data(ProfileWithSongs(20));
    EquipDataMgr::Instance()->data();
    platform::WaitForWrites();
    int weapon = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            SaveStep step("purchase");
            UserDataCtrl::Instance()->AddGold(weapon % 2 ? 300 : -300);
            EquipDataMgr::Instance()->Equipped(++weapon % 8 + 1);
        }
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        platform::WaitForWrites();
        RunDurableConfirmations();
    }
    SetSaveStepsWait(true);
}
BENCHMARK(BM_PurchaseStepFrameThreadCost)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same purchase until its confirmation may show: the one transaction and both files on
// the disk.
void BM_PurchaseStepUntilShown(benchmark::State& state) {
    SaveBenchFolder folder;
    UserDataCtrl::Instance()->data(ProfileWithSongs(20));
    EquipDataMgr::Instance()->data();
    platform::WaitForWrites();
    int weapon = 0;
    bool shown = false;
    for (auto _ : state) {
        SaveStep step("purchase");
        UserDataCtrl::Instance()->AddGold(weapon % 2 ? 300 : -300);
        EquipDataMgr::Instance()->Equipped(++weapon % 8 + 1);
        step.Then([&] { shown = true; });
    }
    benchmark::DoNotOptimize(shown);
}
BENCHMARK(BM_PurchaseStepUntilShown)->UseRealTime()->Unit(benchmark::kMillisecond);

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
