// Replacing a file crash-safely, for saves (bytes in memory) and downloads (a temporary file
// written as the bytes arrive): the old file stays whole whenever the new one fails.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/AtomicFile.h"
#include "tests/platform/SmallDisk.h"
#include "tests/support/TestSupport.h"

namespace {

// A missing file gives the same empty text as an empty one, so the tests compare with non-empty
// contents.
std::string Text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Directory iteration has no fixed order, so the names are sorted before they are compared.
std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A download's way: the bytes go to the temporary file as they arrive, then it is committed.
bool Download(const std::filesystem::path& target, std::string_view bytes, std::string* error) {
    // The temporary file lies beside its target, because a rename replaces a file in one step only
    // within the same file system.
    std::filesystem::path temp = target.string() + ".part";
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) return false;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // The stream is handed over still open, and nothing here closes it or deletes the temporary
    // file. A write error also has to surface in this call, as the full-disk test expects a false
    // result.
    return platform::CommitTempFile(file, temp, target, error);
}

struct Writer {
    const char* name;
    // One signature for both ways of writing, so each parameterized test runs unchanged for saves
    // and downloads.
    bool (*write)(const std::filesystem::path& target, std::string_view bytes, std::string* error);
};

class AtomicFileTest : public ::testing::TestWithParam<Writer> {};

TEST_P(AtomicFileTest, ReplacesTheFileAndLeavesNothingElse) {
    testing_support::TempDir dir;
    // Download opens its temporary file directly and does not create folders, so the folder must
    // exist first.
    std::filesystem::create_directories(dir.Path() / "mp3");
    const auto target = dir.Path() / "mp3" / "2209.mp3";
    std::string error;
    ASSERT_TRUE(GetParam().write(target, "first", &error)) << error;
    ASSERT_TRUE(GetParam().write(target, "second, longer", &error)) << error;
    EXPECT_EQ(Text(target), "second, longer");
    EXPECT_EQ(Names(dir.Path() / "mp3"), std::vector<std::string>{"2209.mp3"});
}

TEST_P(AtomicFileTest, OnAFullDiskKeepsTheOldFileWhole) {
    platform_test::SmallDisk disk(64);
    // Where the small disk cannot be mounted, the test is skipped with the reason instead of
    // failing.
    if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
    const auto target = disk.Path() / "userData.json";
    std::string error;
    // The old state is written while there is still room; without it there would be nothing to
    // keep whole.
    ASSERT_TRUE(GetParam().write(target, "old state", &error)) << error;
    disk.Fill();

    EXPECT_FALSE(GetParam().write(target, std::string(size_t{64} * 1024, 'x'), &error));
    // The message has to name the target, so a failed save can be traced to its file.
    EXPECT_NE(error.find(target.string()), std::string::npos) << error;
    EXPECT_EQ(Text(target), "old state");
    // Freed before listing, so that the folder shows just what the failed write left behind.
    disk.Free();
    EXPECT_EQ(Names(disk.Path()), std::vector<std::string>{"userData.json"});
}

INSTANTIATE_TEST_SUITE_P(Store, AtomicFileTest,
                         ::testing::Values(Writer{"save", &platform::ReplaceFileAtomically},
                                           Writer{"download", &Download}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AtomicFile, ASaveMakesItsFolderAndAFailedRenameRemovesTheTemporaryFile) {
    testing_support::TempDir dir;
    std::string error;
    // The json folder does not exist yet; the save has to create it.
    EXPECT_TRUE(platform::ReplaceFileAtomically(dir.Path() / "json" / "a.json", "{}", &error)) << error;
    EXPECT_EQ(Text(dir.Path() / "json" / "a.json"), "{}");

    // A folder where the file should go: the rename fails.
    std::filesystem::create_directories(dir.Path() / "taken");
    EXPECT_FALSE(platform::ReplaceFileAtomically(dir.Path() / "taken", "x", &error));
    EXPECT_NE(error.find("taken"), std::string::npos) << error;
    EXPECT_FALSE(Download(dir.Path() / "taken", "x", &error));
    // Holds for both failed writes at once: a temporary file left by either would appear as a
    // third name.
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"json", "taken"}));
}

}  // namespace
