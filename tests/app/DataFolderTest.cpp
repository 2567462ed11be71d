// The game's data folder at start and at quit: one game per folder, a start path that works
// without a home folder, and a quit that leaves every save on the disk.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/App.h"
#include "platform/store/DataFolderLock.h"
#include "save/JsonDataTool.h"
#include "save/UserDataCtrl.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/SlowDisk.h"
#include "tests/support/TestSupport.h"

namespace {

struct GameRun {
    int code;  // the exit code; -1 when killed by a signal (an abort)
    std::string output;
};

// Runs the game headless for a few frames; `env` prefixes the command (an `env …` call).
GameRun RunGame(const std::string& env, const std::string& args) {
    std::string cmd =
        env + " " + std::string(CADENCE_BINARY_DIR) + "/cadence --headless --frames 3 " + args + " 2>&1";
    GameRun run{-1, {}};
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(DataFolder, ASecondGameOnTheSameFolderSaysSoAndExits) {
    testing_support::TempDir dir;
    std::string error;
    ASSERT_TRUE(platform::LockDataFolder(dir.Path(), &error)) << error;
    // Spelled differently, it is still the same folder.
    GameRun second = RunGame("", "--data-dir " + dir.Path().string() + "/./");
    EXPECT_NE(second.code, 0);
    EXPECT_EQ(second.code, 1) << "a clear exit, not a crash";
    EXPECT_NE(second.output.find("already running"), std::string::npos) << second.output;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "json")) << "the second game wrote saves";

    platform::UnlockDataFolder();
    GameRun alone = RunGame("", "--data-dir " + dir.Path().string());
    EXPECT_EQ(alone.code, 0) << alone.output;
    // The lock dies with its process: the next start is not refused.
    EXPECT_EQ(RunGame("", "--data-dir " + dir.Path().string()).code, 0);
}

TEST(DataFolder, StartsWithoutAHomeOrTemporaryFolder) {
    testing_support::TempDir dir;
    const std::string noFolders = "env -u HOME -u XDG_DATA_HOME TMPDIR=/nonexistent";
    struct Case {
        const char* name;
        std::string args;
        int code;
        const char* says;
    };
    for (const Case& c : {Case{"data_dir_given", "--data-dir " + dir.Path().string(), 0, "Wind"},
                          Case{"no_folder_at_all", "", 1, "--data-dir"}}) {
        SCOPED_TRACE(c.name);
        GameRun run = RunGame(noFolders, c.args);
        EXPECT_EQ(run.code, c.code) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

TEST(DataFolder, QuitLeavesTheLastSaveOnTheDisk) {
    testing_support::TempDir dir;
    testing_support::ResetSaveControllers();
    app::AppOptions options;
    options.dataDir = dir.Path();
    std::string error;
    ASSERT_TRUE(app::OpenStorage(options, error)) << error;
    const std::string file = UserDataCtrl::Instance()->path();
    {
        testing_support::SlowDisk slow(std::chrono::milliseconds(40));
        UserDataCtrl::Instance()->AddGold(321);
        UserDataCtrl::Instance()->WriteData();
        app::Shutdown();
    }
    testing_support::ResetSaveControllers();
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto saved = JsonDataTool::Parse<UserData>(text.str());
    ASSERT_TRUE(saved.has_value()) << file;
    EXPECT_EQ(saved->goldCount, 321);
}

}  // namespace
