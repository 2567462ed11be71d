// A save step: the records it changes reach the store in one transaction and the files after
// it; what it shows waits for the disk without a frame waiting; the boot brings files that a
// kill cut short up to the store; and the backups follow a moved data folder.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "frame/Messages.h"
#include "platform/store/DiskWriter.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Paths.h"
#include "save/EquipDataMgr.h"
#include "save/SaveStep.h"
#include "save/SingInDataCtrl.h"
#include "save/UserDataCtrl.h"
#include "tests/save/SaveFixture.h"
#include "tests/support/SlowDisk.h"

namespace {

namespace fs = std::filesystem;
using save_test::ReadText;

class SaveStepTest : public save_test::SaveTest {
  protected:
    void TearDown() override {
        SetSaveStepsWait(true);
        save_test::SaveTest::TearDown();
    }

    // The value another program (the next start) would read from the store now; read with
    // SQLite itself, since a store of ours would wait for the writer thread when closed.
    std::optional<std::string> Committed(const std::string& key) {
        sqlite3* db = nullptr;
        std::optional<std::string> value;
        if (sqlite3_open_v2(PrefsFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &stmt, nullptr) ==
                SQLITE_OK) {
                sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step(stmt) == SQLITE_ROW) {
                    value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                }
            }
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return value;
    }
};

TEST_F(SaveStepTest, EveryRecordChangedInAStepIsWrittenWithItAndItsFilesWaitForItsEnd) {
    UserDataCtrl* user = UserDataCtrl::Instance();
    EquipDataMgr* equip = EquipDataMgr::Instance();
    user->data();
    equip->data();
    platform::WaitForWrites();
    const std::string userFile = SavePath("/json/userData.json");
    const std::string before = ReadText(userFile);
    {
        SaveStep step("test purchase");
        user->AddGold(-40);  // changed, not written: the step writes it
        equip->GetAEquip(5);
        equip->WriteData();  // written at once: joins the step
        // Reads in the game see the step at once; the file on the disk waits.
        EXPECT_NE(JsonDataTool::Backup(userFile), std::nullopt);
        EXPECT_EQ(platform::PendingFileBytes(SavePath("/json/equip.json")).has_value(), true);
    }
    EXPECT_FALSE(user->dataChange);
    platform::WaitForWrites();
    EXPECT_NE(ReadText(userFile), before);
    auto profile = JsonDataTool::Parse<UserData>(*Committed(userFile));
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->goldCount, -40);
    auto weapons = JsonDataTool::Parse<EquipDatas>(*Committed(SavePath("/json/equip.json")));
    ASSERT_TRUE(weapons);
    EXPECT_EQ(weapons->equipID, 5);
}

TEST_F(SaveStepTest, InAWindowTheConfirmationWaitsForTheDiskAndNoFrameDoes) {
    SetSaveStepsWait(false);
    save_test::MessageRecorder coins({MsgId(MainMes::RefeshGold)});
    UserDataCtrl* user = UserDataCtrl::Instance();
    user->data();
    platform::WaitForWrites();
    std::vector<std::string> order;
    {
        testing_support::SlowDisk slow;  // the disk takes its time
        {
            SaveStep step("reward");
            user->AddGold(80);
            step.Then([&] { order.emplace_back("shown"); });
        }
        // Frames go on without waiting, and show nothing yet.
        for (int frame = 0; frame < 3; ++frame) RunDurableConfirmations();
        EXPECT_TRUE(order.empty());
        EXPECT_TRUE(coins.received.empty());
        EXPECT_TRUE(HasUnconfirmedSteps());
        auto committed =
            JsonDataTool::Parse<UserData>(Committed(SavePath("/json/userData.json")).value_or(""));
        ASSERT_TRUE(committed);
        EXPECT_EQ(committed->goldCount, 0);
        // A message sent after the step stays behind the step's own.
        MessageSend::Send(MainMes::RefeshGold, {7});
        EXPECT_TRUE(coins.received.empty());
    }
    platform::WaitForWrites();
    RunDurableConfirmations();
    ASSERT_EQ(order.size(), 1u);
    ASSERT_EQ(coins.received.size(), 2u);
    EXPECT_EQ(coins.received[1].second, 7);
    EXPECT_FALSE(HasUnconfirmedSteps());
    auto profile = JsonDataTool::Parse<UserData>(Committed(SavePath("/json/userData.json")).value_or(""));
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->goldCount, 80);
}

TEST_F(SaveStepTest, TheBootBringsAFileCutShortUpToItsCommittedCopy) {
    const std::string file = SavePath("/json/singIn.json");
    SingInDataCtrl::Instance()->SingIn();
    platform::WaitForWrites();
    const std::string claimed = ReadText(file);
    // A kill after the store's commit, before the file's: the file still holds the old day.
    save_test::WriteRaw(file, R"({"day": 7, "lastSingInTime": 0})");
    ReopenPrefs();
    save_test::ResetControllers();
    testing_support::LogCapture log;
    ReconcileSaves();
    EXPECT_TRUE(log.Contains("is behind its copy in the store"));
    EXPECT_EQ(SingInDataCtrl::Instance()->data().day, 1);
    EXPECT_EQ(ReadText(file), claimed);

    // A copy that does not read leaves the file alone.
    save_test::WriteRaw(file, R"({"day": 2, "lastSingInTime": 5})");
    platform::Prefs().SetString(file, "{\"day\": 3");
    ReconcileSaves();
    EXPECT_EQ(ReadText(file), R"({"day": 2, "lastSingInTime": 5})");
}

TEST_F(SaveStepTest, BackupsFollowTheDataFolderWhenItIsMoved) {
    UserData profile;
    profile.goldCount = 777;
    UserDataCtrl::Instance()->data(profile);
    UserDataCtrl::Instance()->dataChange = true;
    CommitChangedSaves("profile");
    platform::WaitForWrites();
    CloseKeyValueStore();

    // The player moves the whole folder (the store is in it); the profile there is damaged.
    const fs::path moved = dir_.Path() / "moved";
    fs::create_directories(moved);
    fs::rename(DataFolder(), moved / "data");
    fs::rename(PrefsFile(), moved / "data" / "prefs.sqlite");
    platform::Folders folders = platform::DefaultFolders();
    folders.data = moved / "data";
    std::string error;
    ASSERT_TRUE(platform::InitFolders(folders, &error)) << error;
    platform::SetPrefs(platform::KeyValueStore::Open(moved / "data" / "prefs.sqlite"));
    const std::string file = (platform::DataFolder() / "json/userData.json").string();
    save_test::WriteRaw(file, "{\"goldCo");
    save_test::ResetControllers();

    ReconcileSaves();
    EXPECT_EQ(UserDataCtrl::Instance()->data().goldCount, 777);
    // The copy is kept under the folder's path now; the old key is gone.
    EXPECT_TRUE(platform::Prefs().HasKey(file));
    EXPECT_EQ(platform::Prefs().KeysEndingWith("/json/userData.json").size(), 1u);
    platform::WaitForWrites();
    platform::SetPrefs(nullptr);
}

}  // namespace
