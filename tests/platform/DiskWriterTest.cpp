// The writer thread: the frame thread hands bytes over and goes on; the writes land in the
// order given, and reads in this process see them before they are on the disk.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/DiskWriter.h"
#include "platform/store/KeyValueStore.h"
#include "tests/support/SlowDisk.h"
#include "tests/support/TestSupport.h"

namespace {

std::string OnDisk(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using testing_support::SlowDisk;

TEST(DiskWriter, ReadsSeeHandedOverBytesBeforeTheyAreOnTheDisk) {
    testing_support::TempDir dir;
    const auto save = dir.Path() / "json" / "userData.json";
    auto store = platform::KeyValueStore::Open(dir.Path() / "prefs.sqlite");
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetString("copy", "old"));
    platform::WaitForWrites();
    // What another program would read from the file (a store waits for the writer when closed,
    // so this one stays open).
    auto other = platform::KeyValueStore::Open(dir.Path() / "prefs.sqlite");
    ASSERT_TRUE(other);
    {
        SlowDisk busy;
        platform::QueueFileReplace(save, "new save");
        ASSERT_TRUE(store->SetString("copy", "new"));
        ASSERT_TRUE(store->DeleteKey("gone-soon"));

        // Nothing is durable yet, and this thread was not held up by it ...
        EXPECT_FALSE(std::filesystem::exists(save));
        EXPECT_EQ(other->GetString("copy"), "old");
        // ... yet this process reads the new state.
        EXPECT_EQ(platform::PendingFileBytes(save), "new save");
        EXPECT_EQ(store->GetString("copy"), "new");
        EXPECT_FALSE(store->HasKey("gone-soon"));
        EXPECT_EQ(store->KeysEndingWith("opy"), std::vector<std::string>{"copy"});
    }
    platform::WaitForWrites();
    EXPECT_EQ(OnDisk(save), "new save");
    EXPECT_FALSE(platform::PendingFileBytes(save).has_value());
    EXPECT_EQ(other->GetString("copy"), "new");
}

TEST(DiskWriter, RunsWritesInTheOrderHandedOverAndKeepsTheNewest) {
    testing_support::TempDir dir;
    const auto save = dir.Path() / "save.json";
    auto store = platform::KeyValueStore::Open(dir.Path() / "prefs.sqlite");
    ASSERT_TRUE(store);
    std::vector<int> order;
    {
        SlowDisk busy;
        for (int i = 0; i < 50; ++i) {
            platform::QueueFileReplace(save, "save " + std::to_string(i));
            store->SetInt("step", i);
            platform::QueueWrite([&order, i] { order.push_back(i); });
        }
        EXPECT_EQ(platform::PendingFileBytes(save), "save 49");
        EXPECT_EQ(store->GetInt("step"), 49);
    }
    platform::WaitForWrites();
    std::vector<int> expected(50);
    for (int i = 0; i < 50; ++i) expected[static_cast<size_t>(i)] = i;
    EXPECT_EQ(order, expected);
    EXPECT_EQ(OnDisk(save), "save 49");
    store.reset();
    EXPECT_EQ(platform::KeyValueStore::Open(dir.Path() / "prefs.sqlite")->GetInt("step"), 49);
}

TEST(DiskWriter, ClosingTheStoreWaitsForItsCommits) {
    testing_support::TempDir dir;
    auto store = platform::KeyValueStore::Open(dir.Path() / "prefs.sqlite");
    ASSERT_TRUE(store);
    {
        // Released while the store is being closed: the close must still wait for the commit.
        SlowDisk busy(std::chrono::milliseconds(30));
        store->SetString("/json/userData.json", "latest");
        store.reset();
    }
    EXPECT_EQ(platform::KeyValueStore::Open(dir.Path() / "prefs.sqlite")->GetString("/json/userData.json"),
              "latest");
}

}  // namespace
