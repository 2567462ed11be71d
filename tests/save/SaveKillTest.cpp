// A process killed in the middle of saving must leave a profile that reads back as one of
// the states it wrote, never a torn one and never an older one than already seen.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "platform/core/Log.h"
#include "platform/store/DiskWriter.h"
#include "platform/store/KeyValueStore.h"
#include "save/ABTest.h"
#include "save/SaveStep.h"
#include "save/UserDataCtrl.h"
#include "tests/save/SaveFixture.h"

namespace {

using save_test::ReadText;

// The profile written in step `i` (step 0 is the new profile); its length varies.
UserData StateFor(int i) {
    UserData state;
    state.goldCount = i;
    state.moveSpeed = 22.0f + static_cast<float>(i % 40) * 0.5f;
    state.abString = ABTestName(static_cast<ABTest>(i % 10));
    for (int k = 0; k < i % 6; ++k) {
        UserSongData& song = state.songDatas.emplace_back(3000 + k, k % 4);
        song.topScore = i * 3 + k;
    }
    return state;
}

// Runs in the child: continues from the saved step and saves forever (until killed).
[[noreturn]] void SaveForever(const std::filesystem::path& prefsFile) {
    platform::SetLogEnabled(false);
    platform::SetPrefs(platform::KeyValueStore::Open(prefsFile));
    save_test::ResetControllers();
    UserDataCtrl* ctrl = UserDataCtrl::Instance();
    int step = ctrl->GetAllGold();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        ctrl->data(StateFor(++step));
        ctrl->dataChange = true;
        ctrl->WriteData();
    }
    _exit(0);
}

int SavedStep(const std::string& file) {
    auto parsed = JsonDataTool::Parse<UserData>(ReadText(file));
    return parsed ? parsed->goldCount : -1;
}

class SaveKillTest : public save_test::SaveTest {};

TEST_F(SaveKillTest, KilledWhileSavingLeavesAWrittenState) {
    std::random_device device;
    const unsigned seed = device();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 60000);
    const std::string file = SavePath("/json/userData.json");
    platform::SetLogEnabled(false);

    int lastStep = 0;
    int lastBackupStep = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // SQLite connections and the writer thread must not cross a fork: the child opens its own.
        CloseKeyValueStore();
        platform::StopWriter();
        save_test::ResetControllers();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(PrefsFile());

        // Wait until the child is saving, then kill it at a random moment.
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (SavedStep(file) <= lastStep && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped saving on its own";

        ReopenPrefs();
        // The file itself is whole (never torn), and the backup too; the copy is committed
        // first, so the file is never ahead of it and at most one step behind.
        auto fileState = JsonDataTool::Parse<UserData>(ReadText(file));
        ASSERT_TRUE(fileState.has_value());
        EXPECT_EQ(*fileState, StateFor(fileState->goldCount));
        auto backup = JsonDataTool::Parse<UserData>(JsonDataTool::Backup(file).value_or(""));
        ASSERT_TRUE(backup.has_value());
        EXPECT_EQ(*backup, StateFor(backup->goldCount));
        EXPECT_GE(backup->goldCount, fileState->goldCount);
        EXPECT_LE(backup->goldCount, fileState->goldCount + 1);
        // The boot brings the file up to the copy, and the game reads exactly that state, one
        // that was written, and never an older one than already seen.
        ReconcileSaves();
        platform::WaitForWrites();
        save_test::ResetControllers();
        const UserData& read = UserDataCtrl::Instance()->data();
        EXPECT_EQ(read, *backup);
        EXPECT_EQ(JsonDataTool::Parse<UserData>(ReadText(file)), *backup);
        EXPECT_GT(read.goldCount, lastStep);
        EXPECT_GE(backup->goldCount, lastBackupStep);
        lastStep = read.goldCount;
        lastBackupStep = backup->goldCount;
    }
    platform::SetLogEnabled(true);
}

}  // namespace
