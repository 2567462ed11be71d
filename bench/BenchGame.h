#pragma once
// The game booted headless on a data folder of its own (removed afterwards) and stepped a
// frame at a time, for the benchmarks of screens.

#include <filesystem>
#include <functional>

class BenchGame {
  public:
    // `beforeBoot` runs once the storage is open, before the boot: a returning player's
    // profile, or the controllers of an earlier game in this process forgotten.
    explicit BenchGame(const char* name, const std::function<void()>& beforeBoot = {});
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // False when the storage could not be opened; nothing was booted then.
    bool ok() const { return ok_; }
    void Frames(int count = 1);

  private:
    std::filesystem::path dir_;
    bool ok_ = false;
    double time_ = 0.0;
};
