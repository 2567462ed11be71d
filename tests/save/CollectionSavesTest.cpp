/*
 * Drives the controllers for weapons, scenes, ore, sign-in, grade, settings and play statistics,
 * and compares the record in memory, the messages sent and the JSON on disk. Some calls only set
 * dataChange and leave the file to a later WriteData, while others, such as UpdateOre and SingIn,
 * have written by the time they return. The controllers are singletons that keep their record once
 * it is loaded, so a test that supplies its own file writes it before the first access or calls
 * ResetControllers afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "frame/TimeTool.h"
#include "save/AppSetDataCtrl.h"
#include "save/EquipDataMgr.h"
#include "save/GradeDataCtrl.h"
#include "save/LogEventDataCtrl.h"
#include "save/OreDataMgr.h"
#include "save/SceneDataCtrl.h"
#include "save/SingInDataCtrl.h"
#include "tests/save/SaveFixture.h"

namespace {

using save_test::MessageRecorder;
using save_test::ReadText;
using Received = std::vector<std::pair<uint16_t, int>>;

class CollectionSavesTest : public save_test::SaveTest {
  protected:
    // Parses the file anew, so a comparison with data() shows what a restart would load. Text that
    // does not parse fails the test without ending it, and a default record is returned so that
    // the caller's checks can still run.
    template <typename T>
    T OnDisk(std::string_view file) {
        auto parsed = JsonDataTool::Parse<T>(ReadText(SavePath(file)));
        EXPECT_TRUE(parsed.has_value()) << file;
        return parsed.value_or(T{});
    }
};

TEST_F(CollectionSavesTest, FreshWeaponRecordHasWeaponOneInUseAndNoEntries) {
    EquipDataMgr* equip = EquipDataMgr::Instance();
    EXPECT_EQ(equip->GetEquipedID(), "1");
    EXPECT_TRUE(equip->data().equipDatas.empty());
    EXPECT_FALSE(equip->IsGet(1));
    // Asking for progress creates the entry, unmarked; an entry counts for IsGet.
    EXPECT_EQ(equip->GetProgress(1), 0);
    EXPECT_TRUE(equip->IsGet(1));
    // The entry made by the query leaves the record unmarked, so merely asking for progress causes
    // no write.
    EXPECT_FALSE(equip->dataChange);
}

TEST_F(CollectionSavesTest, WeaponAdProgressThenUnlock) {
    EquipDataMgr* equip = EquipDataMgr::Instance();
    MessageRecorder recorder({MsgId(EquipMes::ADRefesh), MsgId(SceneEquipMes::ADRefesh)});
    equip->AddProgress(12);
    equip->AddProgress(12);
    // The entry reads id, progress, owned: two calls for 12 share one entry and give {12, 2, 0}.
    // Each call also sends two messages carrying the id, the EquipMes one first, which makes four.
    EXPECT_EQ(equip->data().equipDatas, (std::vector<EquipData>{{12, 2, 0}}));
    const std::pair<uint16_t, int> equipMes{MsgId(EquipMes::ADRefesh), 12};
    const std::pair<uint16_t, int> sceneEquipMes{MsgId(SceneEquipMes::ADRefesh), 12};
    EXPECT_EQ(recorder.received, (Received{equipMes, sceneEquipMes, equipMes, sceneEquipMes}));
    EXPECT_TRUE(equip->dataChange);

    testing_support::LogCapture logs;
    // Unlocking an id that already has an entry keeps its progress of 2, sets the owned value to 1
    // and puts the weapon in use. The message about a repeated id is therefore logged on this
    // ordinary path too.
    equip->GetAEquip(12);
    EXPECT_EQ(equip->data().equipDatas, (std::vector<EquipData>{{12, 2, 1}}));
    EXPECT_EQ(equip->GetEquipedID(), "12");
    EXPECT_TRUE(logs.Contains("多次添加的 id"));
}

TEST_F(CollectionSavesTest, ChestWeaponIsOwnedButNotPutInUse) {
    EquipDataMgr* equip = EquipDataMgr::Instance();
    equip->GetChestEquip(8);
    EXPECT_EQ(equip->data().equipDatas, (std::vector<EquipData>{{8, 0, 1}}));
    EXPECT_EQ(equip->GetEquipedID(), "1");
    // Cleared by hand so that the checks see Equipped alone: choosing 1, which is already in use,
    // leaves the flag clear, and choosing 8 sets it.
    equip->dataChange = false;
    equip->Equipped(1);
    EXPECT_FALSE(equip->dataChange);
    equip->Equipped(8);
    EXPECT_EQ(equip->GetEquipedID(), "8");
    EXPECT_TRUE(equip->dataChange);
}

TEST_F(CollectionSavesTest, Scenes) {
    SceneDataCtrl* scenes = SceneDataCtrl::Instance();
    EXPECT_EQ(scenes->data(), SceneDatas{});
    scenes->GetScene(5);
    scenes->GetScene(5);
    MessageRecorder recorder({MsgId(SceneMes::ADRefesh)});
    scenes->AddProgress(9);
    scenes->AddProgress(5);
    // The default record supplies {3, 0, 1}. The two GetScene(5) calls add two entries, since ids
    // are not merged, and AddProgress(5) raises only the first of them. AddProgress(9) finds no
    // entry and appends one that has progress 1 but is not owned.
    EXPECT_EQ(scenes->data().sceneDatas,
              (std::vector<SceneData>{{3, 0, 1}, {5, 1, 1}, {5, 0, 1}, {9, 1, 0}}));
    EXPECT_EQ(recorder.received, (Received{{MsgId(SceneMes::ADRefesh), 9}, {MsgId(SceneMes::ADRefesh), 5}}));
    EXPECT_EQ(scenes->GetProgress(9), 1);
    EXPECT_EQ(scenes->GetProgress(77), 0);
    scenes->dataChange = false;
    scenes->InstallScene(3);
    EXPECT_FALSE(scenes->dataChange);
}

TEST_F(CollectionSavesTest, UpdateOreFirstAnswerIsFalseAndEachUpdateIsWritten) {
    OreDataMgr* ore = OreDataMgr::Instance();
    // The first update of an id answers false even if the need is met: id 7 gets 10 of 10 and
    // false, then 1 more and true. Id 3 runs through 2, 4 and 5, and answers true on reaching 5.
    const struct {
        int equipID, num, need;
        bool expected;
        int total;
    } steps[] = {{7, 10, 10, false, 10},
                 {7, 1, 10, true, 11},
                 {3, 2, 5, false, 2},
                 {3, 2, 5, false, 4},
                 {3, 1, 5, true, 5}};
    for (const auto& s : steps) {
        EXPECT_EQ(ore->UpdateOre(s.equipID, s.num, s.need), s.expected);
        EXPECT_EQ(ore->GetOreNum(s.equipID), s.total);
        // A clear flag together with a matching file shows that the update was written at once,
        // whether its answer was true or false.
        EXPECT_FALSE(ore->dataChange);
        EXPECT_EQ(OnDisk<OreData>("/json/ore.json"), ore->data());
    }
    EXPECT_TRUE(ore->data().oreFrameList.front().state);
    EXPECT_EQ(ore->GetOreNum(99), 0);
}

TEST_F(CollectionSavesTest, SingInCyclesThroughSevenDaysAndWritesAtOnce) {
    SingInDataCtrl* singIn = SingInDataCtrl::Instance();
    MessageRecorder recorder({MsgId(SingInMes::SingInClose)});
    // Day 7 is followed by day 1. The clock is not moved between the calls, so SingIn itself does
    // not wait for a new calendar day.
    const int expectedDays[] = {1, 2, 3, 4, 5, 6, 7, 1};
    for (int expected : expectedDays) {
        int64_t before = Utils::Time::TimeTool::ToTimestamp();
        singIn->SingIn();
        EXPECT_EQ(singIn->data().day, expected);
        EXPECT_GE(singIn->data().lastSingInTime, before);
        EXPECT_LE(singIn->data().lastSingInTime, Utils::Time::TimeTool::ToTimestamp());
        EXPECT_EQ(OnDisk<SingInData>("/json/singIn.json"), singIn->data());
    }
    EXPECT_EQ(recorder.received.size(), 8u);
}

TEST_F(CollectionSavesTest, SingInFromADamagedDayStartsANewCycle) {
    // A day outside the cycle is not counted on from: 8 does not become 9, nor -3 become -2, and
    // both start again at 1. The value is planted through the reference that data() returns.
    for (int damaged : {-3, 8, 42}) {
        SingInDataCtrl::Instance()->data().day = damaged;
        SingInDataCtrl::Instance()->SingIn();
        EXPECT_EQ(SingInDataCtrl::Instance()->data().day, 1) << damaged;
    }
    SingInDataCtrl::Instance()->data().day = 0;
    SingInDataCtrl::Instance()->SingIn();
    EXPECT_EQ(SingInDataCtrl::Instance()->data().day, 1);
}

TEST_F(CollectionSavesTest, GradeCloseStampsNow) {
    GradeDataCtrl* grade = GradeDataCtrl::Instance();
    int64_t before = Utils::Time::TimeTool::ToTimestamp();
    grade->Close();
    EXPECT_EQ(grade->data().grade, 1);
    EXPECT_GE(grade->data().lastCloseTime, before);
    EXPECT_TRUE(grade->dataChange);
    // Close only marks the record, so the file matches memory only after this call.
    grade->WriteData();
    EXPECT_EQ(OnDisk<GradeData>("/json/grade.json"), grade->data());
}

TEST_F(CollectionSavesTest, SoundAndVibrationWriteOnlyWhenChanged) {
    AppSetDataCtrl* settings = AppSetDataCtrl::Instance();
    // Zero means on for both settings; the values 1 and 5 used below each turn one off.
    EXPECT_TRUE(settings->canSound());
    EXPECT_TRUE(settings->canVibration());
    std::string file = SavePath("/json/appSetData.json");
    // Reading the settings has already created the file. Removing it lets its absence prove that
    // setting the values already held writes nothing.
    save_test::RemoveOnDisk(file);

    settings->SetSoundAndVibration(0, 0);
    EXPECT_FALSE(save_test::ExistsOnDisk(file));

    settings->SetSoundAndVibration(1, 0);
    EXPECT_FALSE(settings->canSound());
    EXPECT_TRUE(settings->canVibration());
    // One changed value is enough for an immediate write, which leaves the flag clear.
    EXPECT_FALSE(settings->dataChange);
    EXPECT_EQ(OnDisk<AppSetData>("/json/appSetData.json").Sound, 1);

    settings->SetSoundAndVibration(1, 5);
    EXPECT_FALSE(settings->canVibration());
    EXPECT_EQ(OnDisk<AppSetData>("/json/appSetData.json").Vibration, 5);
}

TEST_F(CollectionSavesTest, FreshPlayStatisticsAndUntouchedFieldsRoundTrip) {
    int64_t before = Utils::Time::TimeTool::ToTimestamp();
    LogEventData& fresh = LogEventDataCtrl::Instance()->Data();
    EXPECT_GE(fresh.RegisterDate, before);
    EXPECT_LE(fresh.RegisterDate, Utils::Time::TimeTool::ToTimestamp());
    EXPECT_EQ(fresh.FirstDay, 0);
    EXPECT_TRUE(fresh.SongEvenst.empty());

    // Counters the game never changes are kept as read.
    save_test::WriteRaw(SavePath("/json/LogEvent.json"),
                        R"({"RegisterDate": 1700000000, "SuccessCount": 4, "DiedCount": 9,
                            "SongEvenst": [{"SongID": 2209, "FailCount": 2, "Success": 1}]})");
    // Drops the fresh record read above; otherwise the controller would go on using it and ignore
    // the file just written.
    save_test::ResetControllers();
    LogEventDataCtrl* log = LogEventDataCtrl::Instance();
    EXPECT_EQ(log->Data().RegisterDate, 1700000000);
    // Set by hand to force the write. Without it the raw text would stay in place and the checks
    // below would pass with no round trip made.
    log->dataChange = true;
    log->WriteData();
    LogEventData written = OnDisk<LogEventData>("/json/LogEvent.json");
    EXPECT_EQ(written.SuccessCount, 4);
    EXPECT_EQ(written.DiedCount, 9);
    ASSERT_EQ(written.SongEvenst.size(), 1u);
    EXPECT_EQ(written.SongEvenst[0].FailCount, 2);
    EXPECT_EQ(written.SongEvenst[0].Success, 1);
    EXPECT_EQ(written, log->Data());
}

TEST_F(CollectionSavesTest, TimeStampsBeyondThirtyTwoBitsSurvive) {
    save_test::WriteRaw(SavePath("/json/singIn.json"), R"({"day": 3, "lastSingInTime": 4102444800})");
    // 4102444800 is above 2147483647, the largest signed 32-bit value, so the field has to be 64
    // bits wide.
    EXPECT_EQ(SingInDataCtrl::Instance()->data().lastSingInTime, 4102444800LL);
    EXPECT_EQ(SingInDataCtrl::Instance()->data().day, 3);
}

}  // namespace
