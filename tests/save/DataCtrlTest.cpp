/*
 * Follows a save record through its life behind IDataCtrl: created with defaults on first read,
 * marked by dataChange, written by WriteData or together with others by WritePauseSaves, and
 * loaded again after a restart. A restart is played by ResetControllers, so whatever has to
 * survive it must be written first. Several tests delete a file and then look for its return,
 * which tells a skipped write from one that repeats the same text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "save/AccountSongDataCtrl.h"
#include "save/AppSetDataCtrl.h"
#include "save/EquipDataMgr.h"
#include "save/GradeDataCtrl.h"
#include "save/LogEventDataCtrl.h"
#include "save/OreDataMgr.h"
#include "save/PauseSaves.h"
#include "save/SceneDataCtrl.h"
#include "save/SingInDataCtrl.h"
#include "save/UserDataCtrl.h"
#include "tests/save/SaveFixture.h"

namespace {

using save_test::ReadText;

class DataCtrlTest : public save_test::SaveTest {};

// Each Instance returns a pointer to its own class. This wrapper converts it to the base pointer,
// so that all the getters share one function type and fit in one table.
template <typename Ctrl>
IDataCtrl* Controller() {
    return Ctrl::Instance();
}

struct ControllerCase {
    const char* file;
    IDataCtrl* (*get)();
};

TEST_F(DataCtrlTest, FirstStartCreatesEveryFileWithDefaultsOnFirstAccess) {
    const ControllerCase cases[] = {
        {"/json/userData.json", &Controller<UserDataCtrl>},
        {"/json/accountSongIDs.json", &Controller<AccountSongDataCtrl>},
        {"/json/equip.json", &Controller<EquipDataMgr>},
        {"/json/scene.json", &Controller<SceneDataCtrl>},
        {"/json/ore.json", &Controller<OreDataMgr>},
        {"/json/grade.json", &Controller<GradeDataCtrl>},
        {"/json/singIn.json", &Controller<SingInDataCtrl>},
        {"/json/appSetData.json", &Controller<AppSetDataCtrl>},
        {"/json/LogEvent.json", &Controller<LogEventDataCtrl>},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string file = SavePath(c.file);
        IDataCtrl* ctrl = c.get();
        EXPECT_EQ(ctrl->path(), file);
        // Created lazily: nothing on disk until the record is first read.
        EXPECT_FALSE(save_test::ExistsOnDisk(file));
        // The result is dropped because the call is made for its side effect: the first read
        // creates the file and a backup with the same text.
        ctrl->data();
        ASSERT_TRUE(save_test::ExistsOnDisk(file));
        EXPECT_EQ(JsonDataTool::Backup(file), ReadText(file));
    }
    EXPECT_EQ(JsonDataTool::Parse<SceneDatas>(ReadText(SavePath("/json/scene.json"))), SceneDatas{});
    EXPECT_EQ(JsonDataTool::Parse<UserData>(ReadText(SavePath("/json/userData.json"))), UserData{});
}

TEST_F(DataCtrlTest, WriteDataWritesOnlyWhenChanged) {
    UserDataCtrl* ctrl = UserDataCtrl::Instance();
    ctrl->AddGold(30);
    ASSERT_TRUE(ctrl->dataChange);
    ctrl->WriteData();
    EXPECT_FALSE(ctrl->dataChange);
    std::string file = SavePath("/json/userData.json");
    EXPECT_EQ(JsonDataTool::Parse<UserData>(ReadText(file))->goldCount, 30);

    // Without a change the second call leaves the file alone.
    save_test::RemoveOnDisk(file);
    ctrl->WriteData();
    EXPECT_FALSE(save_test::ExistsOnDisk(file));
}

TEST_F(DataCtrlTest, ChangesSurviveARestart) {
    UserDataCtrl::Instance()->AddGold(500);
    UserDataCtrl::Instance()->SetTopScore(2209, 4321);
    EquipDataMgr::Instance()->GetAEquip(4);
    // Must come before ResetControllers, which discards the records together with changes not yet
    // written.
    WritePauseSaves();
    save_test::ResetControllers();
    ReopenPrefs();

    EXPECT_EQ(UserDataCtrl::Instance()->GetAllGold(), 500);
    EXPECT_EQ(UserDataCtrl::Instance()->GetTopScore(2209), 4321);
    EXPECT_EQ(EquipDataMgr::Instance()->GetEquipedID(), "4");
}

TEST_F(DataCtrlTest, PauseWritesOnlyTheChangedRecords) {
    // Both records are read first so that their files already exist; creation on first read cannot
    // then be mistaken for a write made by the pause. If the removed scene file came back, an
    // unchanged record would have been written.
    UserDataCtrl::Instance()->data();
    SceneDataCtrl::Instance()->data();
    std::string scene = SavePath("/json/scene.json");
    save_test::RemoveOnDisk(scene);
    UserDataCtrl::Instance()->AddGold(1);
    AccountSongDataCtrl::Instance()->AddIDFirst(2209);

    WritePauseSaves();

    EXPECT_FALSE(save_test::ExistsOnDisk(scene));
    EXPECT_EQ(JsonDataTool::Parse<UserData>(ReadText(SavePath("/json/userData.json")))->goldCount, 1);
    EXPECT_EQ(
        JsonDataTool::Parse<AccountSongData>(ReadText(SavePath("/json/accountSongIDs.json")))->FirstSongIDs,
        std::vector<int>{2209});
}

TEST_F(DataCtrlTest, CorruptFileIsReplacedAtTheNextWrite) {
    UserDataCtrl::Instance()->AddGold(8);
    UserDataCtrl::Instance()->WriteData();
    std::string file = SavePath("/json/userData.json");
    // The text breaks off inside a key and cannot be parsed. The 8 read below comes from the
    // backup left by WriteData, and adding 2 puts 10 into a complete file again.
    save_test::WriteRaw(file, "{\"goldCount\": 8, \"songDa");
    save_test::ResetControllers();

    UserDataCtrl* ctrl = UserDataCtrl::Instance();
    EXPECT_EQ(ctrl->GetAllGold(), 8);
    ctrl->AddGold(2);
    ctrl->WriteData();
    EXPECT_EQ(JsonDataTool::Parse<UserData>(ReadText(file))->goldCount, 10);
}

TEST_F(DataCtrlTest, RecordOfAnotherTypeIsRefused) {
    // Held as the base type, whose data(record) compiles for different record types. Whether the
    // type fits is therefore decided at run time and told by the returned bool.
    IDataCtrl* ctrl = UserDataCtrl::Instance();
    EXPECT_FALSE(ctrl->data(SceneDatas{}));
    UserData replacement;
    replacement.goldCount = 42;
    EXPECT_TRUE(ctrl->data(replacement));
    EXPECT_EQ(UserDataCtrl::Instance()->GetAllGold(), 42);
}

}  // namespace
