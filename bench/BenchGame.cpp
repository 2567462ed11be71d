/*
 * Boots a game on a temporary folder, named with the process id so that parallel runs stay apart,
 * and steps it in fixed frames of 1/60 second.
 */
#include "bench/BenchGame.h"

#include <unistd.h>

#include <string>

#include "app/App.h"

BenchGame::BenchGame(const char* name, const std::function<void()>& beforeBoot) {
    dir_ = std::filesystem::temp_directory_path() /
           ("cadence-bench-" + std::string(name) + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    app::AppOptions options;
    options.dataDir = dir_;
    std::string error;
    ok_ = app::OpenStorage(options, error);
    if (!ok_) return;
    if (beforeBoot) beforeBoot();
    app::Boot();
}

BenchGame::~BenchGame() {
    // Shutdown comes before the folder is deleted, and is skipped when nothing was booted.
    if (ok_) app::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void BenchGame::Frames(int count) {
    for (int i = 0; i < count; ++i) app::RunFrame(time_ += 1.0 / 60.0, {});
}
