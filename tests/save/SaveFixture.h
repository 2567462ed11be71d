#pragma once
// Each save test runs on its own data folder and key-value store, with fresh controllers
// and a fresh message bus.

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "frame/MessageCtrl.h"
#include "save/JsonDataTool.h"
#include "tests/support/TestSupport.h"

namespace save_test {

// Unloads every save controller so the next read goes to the files again.
void ResetControllers();

// Points the game at a fresh data folder and store for the test's lifetime.
class SaveTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path DataFolder() const { return dir_.Path() / "data"; }
    std::filesystem::path PrefsFile() const { return dir_.Path() / "prefs.sqlite"; }
    std::string SavePath(std::string_view fileName) const;
    // Replaces the store with a freshly opened one on the same file (a restart).
    void ReopenPrefs();
    void CloseKeyValueStore();

    testing_support::TempDir dir_;
};

// Records the messages sent for the given ids with their first int payload (or −1).
class MessageRecorder : public IEventLister {
  public:
    explicit MessageRecorder(std::vector<uint16_t> ids);
    ~MessageRecorder() override;

    std::span<const uint16_t> msgIds() const override { return ids_; }
    void ProcessEvent(const MessageBody& message) override;

    std::vector<std::pair<uint16_t, int>> received;

  private:
    std::vector<uint16_t> ids_;
};

// These wait for the writer thread first, so they see and change the files on the disk.
std::string ReadText(const std::filesystem::path& file);
void WriteRaw(const std::filesystem::path& file, std::string_view text);
bool ExistsOnDisk(const std::filesystem::path& file);
void RemoveOnDisk(const std::filesystem::path& file);

}  // namespace save_test
