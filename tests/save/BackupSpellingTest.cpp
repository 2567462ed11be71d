// The backup of a save must be found however the data folder is spelled: with a trailing
// slash, doubled slashes, "./" or through a link, and under the spelling an older build used.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/store/KeyValueStore.h"
#include "platform/store/Paths.h"
#include "save/UserDataCtrl.h"
#include "tests/save/SaveFixture.h"

namespace {

struct Spelling {
    const char* name;
    // Another way of naming `folder` (which holds `link`, a link to it, made by the test).
    std::string (*spell)(const std::filesystem::path& folder, const std::filesystem::path& link);
};

class BackupSpellingTest : public save_test::SaveTest, public ::testing::WithParamInterface<Spelling> {
  protected:
    void SetUp() override {
        save_test::SaveTest::SetUp();
        std::filesystem::create_directory_symlink(DataFolder(), Link());
    }
    std::filesystem::path Link() const { return dir_.Path() / "link"; }
    std::string Spelled() const { return GetParam().spell(DataFolder(), Link()); }

    // Starts the game's saves on the data folder as spelled.
    void UseFolder(const std::string& folder) {
        platform::Folders folders = platform::DefaultFolders(std::filesystem::path(folder));
        std::string error;
        ASSERT_TRUE(platform::InitFolders(folders, &error)) << error;
        save_test::ResetControllers();
    }

    static UserData Profile() {
        UserData profile;
        profile.goldCount = 4321;
        profile.abString = "Archive";
        return profile;
    }
};

TEST_P(BackupSpellingTest, AMissingProfileIsRestoredUnderAnotherSpelling) {
    UseFolder(Spelled());
    UserDataCtrl::Instance()->data(Profile());
    UserDataCtrl::Instance()->dataChange = true;
    UserDataCtrl::Instance()->WriteData();
    save_test::RemoveOnDisk(SavePath("/json/userData.json"));
    ReopenPrefs();

    UseFolder(DataFolder().string());
    EXPECT_EQ(UserDataCtrl::Instance()->data(), Profile());
}

TEST_P(BackupSpellingTest, ABackupKeptByAnOlderBuildUnderItsSpellingIsRead) {
    // Older builds keyed the copy by the path exactly as the folder was spelled.
    std::string oldKey = Spelled() + "/json/userData.json";
    platform::Prefs().SetString(oldKey, *JsonDataTool::ToText(Profile()));
    platform::Prefs().SetString("/elsewhere/json/userData.json", "{\"goldCount\": 1}");
    ReopenPrefs();

    UseFolder(DataFolder().string());
    EXPECT_EQ(UserDataCtrl::Instance()->data(), Profile());
    // Written back under the canonical path, the file and the copy agree again.
    EXPECT_EQ(JsonDataTool::Backup(SavePath("/json/userData.json")),
              save_test::ReadText(SavePath("/json/userData.json")));
}

INSTANTIATE_TEST_SUITE_P(
    Save, BackupSpellingTest,
    ::testing::Values(
        Spelling{"trailing_slash", [](const auto& folder, const auto&) { return folder.string() + "/"; }},
        Spelling{"double_slash", [](const auto& folder, const auto&) { return folder.string() + "//"; }},
        Spelling{"dot", [](const auto& folder, const auto&) { return folder.string() + "/./"; }},
        Spelling{"dot_dot", [](const auto& folder,
                               const auto&) { return (folder / ".." / folder.filename()).string(); }},
        Spelling{"link", [](const auto&, const auto& link) { return link.string(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
