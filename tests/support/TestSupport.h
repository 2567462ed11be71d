#pragma once
// Helpers shared by the tests: captured log records, temporary folders, and a booted game on
// the headless backend.

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace testing_support {

struct LogRecord {
    platform::LogLevel level;
    std::string tag;
    std::string text;
};

// Collects every log record while it lives.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A copy: background threads may still be adding records.
    std::vector<LogRecord> Records() const;
    bool Contains(std::string_view text) const;
    size_t Count(std::string_view text) const;
    size_t Errors() const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<LogRecord> records_;
    int id_;
};

// A fresh folder removed with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The game booted on a temp data folder with a fresh key-value store; frames advance a
// fixed step. Tears everything down in the destructor. The profile is a new player's, but
// the boot neither starts the tutorial run (each test starts the run it needs) nor offers the
// day's sign-in unless `firstLaunch` asks for the boot a new player sees.
class BootedGame {
  public:
    explicit BootedGame(double frameMs = 1000.0 / 60.0, bool firstLaunch = false);
    ~BootedGame();
    BootedGame(const BootedGame&) = delete;
    BootedGame& operator=(const BootedGame&) = delete;

    // Runs frames; pause/resume may be passed for the first of them (1 = paused).
    void Frames(int count, const std::vector<int>& lifecycle = {});
    // Runs one frame whose length is `ms` (a hitch or a stall).
    void FrameOf(double ms, const std::vector<int>& lifecycle = {});
    double GameTime() const { return time_; }
    const std::filesystem::path& DataFolder() const { return dir_.Path(); }

  private:
    TempDir dir_;
    double frameSeconds_;
    double time_ = 0.0;
};

// Resets the process-wide engine state between tests (scene graph, singletons of the frame).
void ResetEngine();
// Unloads every save controller so the next read goes to the files of the current data folder.
void ResetSaveControllers();

}  // namespace testing_support
