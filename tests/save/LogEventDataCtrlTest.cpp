/*
 * Tests the play and ad counters and the first-day flag that LogEventDataCtrl keeps in
 * LogEvent.json. Tests pin the wall clock where dates matter, call the shared controller, then
 * compare its record in memory with the one parsed back from the disk. WriteData puts out a record
 * only while dataChange is set and clears that mark, so several checks turn on when the mark is
 * set.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "frame/AppSet.h"
#include "platform/core/Clock.h"
#include "save/LogEventDataCtrl.h"
#include "tests/save/SaveFixture.h"

namespace {

// Built from local calendar fields, so the day boundaries in the cases hold in whatever time zone
// the tests run.
int64_t LocalStamp(int year, int month, int day, int hour, int minute) {
    return platform::LocalToUnix(platform::DateTime{year, month, day, hour, minute, 0});
}

class LogEventDataCtrlTest : public save_test::SaveTest {
  protected:
    // The pinned clock and the excluded-device flag are global and would leak into the next test.
    void TearDown() override {
        platform::ClearWallClockForTest();
        AppSet::IsExcludedDevice = false;
        SaveTest::TearDown();
    }

    static void SetNow(int64_t unixSeconds) { platform::SetWallClockForTest(unixSeconds * 1000); }

    // ReadText waits for the writer thread, so a write just queued by WriteData is seen. A file
    // that does not parse fails the test and yields an empty record.
    LogEventData OnDisk() {
        auto parsed = JsonDataTool::Parse<LogEventData>(save_test::ReadText(SavePath("/json/LogEvent.json")));
        EXPECT_TRUE(parsed.has_value());
        return parsed.value_or(LogEventData{});
    }
};

struct DayCase {
    const char* name;
    int64_t registered;
    int64_t checked;
    bool firstDay;
};

TEST_F(LogEventDataCtrlTest, FirstDayLastsUntilTheLocalCalendarDayChanges) {
    // Calendar days decide, not elapsed time: 23:59 to 00:00 is one minute yet ends the first day.
    // January 31 to February 1 ends it though the day number falls, while a clock set back to the
    // day before does not.
    const std::vector<DayCase> cases = {
        {"same day, last minute", LocalStamp(2026, 3, 10, 0, 5), LocalStamp(2026, 3, 10, 23, 59), true},
        {"next day, first minute", LocalStamp(2026, 3, 10, 23, 59), LocalStamp(2026, 3, 11, 0, 0), false},
        {"next month, lower day", LocalStamp(2026, 1, 31, 12, 0), LocalStamp(2026, 2, 1, 12, 0), false},
        {"next year", LocalStamp(2026, 12, 31, 22, 0), LocalStamp(2027, 1, 1, 1, 0), false},
        {"clock set back", LocalStamp(2026, 3, 10, 12, 0), LocalStamp(2026, 3, 9, 12, 0), true},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetNow(c.registered);
        LogEventDataCtrl* log = LogEventDataCtrl::Instance();
        // The clock must be set before this, since the empty record takes its RegisterDate from
        // it.
        log->data(LogEventData{});  // a fresh install's record
        log->dataChange = false;    // only the check may mark it
        EXPECT_EQ(log->Data().RegisterDate, c.registered);

        SetNow(c.checked);
        EXPECT_EQ(log->IsFirstDay(), c.firstDay);
        // The stored flag is inverted: 0 while the first day lasts, 1 once it is over.
        EXPECT_EQ(log->Data().FirstDay, c.firstDay ? 0 : 1);
        EXPECT_EQ(log->dataChange, !c.firstDay);
        // Once over, the first day stays over, whatever the clock says next.
        SetNow(c.registered);
        EXPECT_EQ(log->IsFirstDay(), c.firstDay);
    }
}

TEST_F(LogEventDataCtrlTest, TheSecondDaysPreparationMarksFirstDayAndItIsWrittenAcrossARestart) {
    SetNow(LocalStamp(2026, 5, 1, 20, 0));
    LogEventDataCtrl* log = LogEventDataCtrl::Instance();
    log->PlayAtFirstDay();
    EXPECT_TRUE(log->IsFirstDay());
    log->WriteData();

    // Only twelve hours later, but on the next calendar day.
    SetNow(LocalStamp(2026, 5, 2, 8, 0));
    save_test::ResetControllers();
    log = LogEventDataCtrl::Instance();
    log->PlayAtFirstDay();
    EXPECT_FALSE(log->IsFirstDay());
    log->WriteData();
    const LogEventData written = OnDisk();
    EXPECT_EQ(written.FirstDay, 1);
    EXPECT_EQ(written.playCount, 2);
    EXPECT_EQ(written.RegisterDate, LocalStamp(2026, 5, 1, 20, 0));
}

TEST_F(LogEventDataCtrlTest, SongCountersAreMadeOnFirstUseAndCountRunsThreeStarRunsAndRevives) {
    LogEventDataCtrl* log = LogEventDataCtrl::Instance();
    log->PlayLogEvent(2253);
    log->LogThreeEvent(2253);  // not a success yet: not counted
    log->PlayLogEvent(2253);
    // GetEventData returns a reference into the record, so this changes the stored entry and lets
    // the next LogThreeEvent count.
    log->GetEventData(2253).Success = 1;
    log->LogThreeEvent(2253);
    log->PlayLogEvent(2209);
    const SongEvent& first = log->GetEventData(2253);
    EXPECT_EQ(first.PlayCount, 2);
    EXPECT_EQ(first.ThreeThenCount, 1);
    ASSERT_EQ(log->Data().SongEvenst.size(), 2u);
    // Entries stand in order of first use: 2253 at 0, 2209 at 1.
    EXPECT_EQ(log->Data().SongEvenst[1].SongID, 2209);
    EXPECT_TRUE(log->dataChange);
    log->WriteData();

    // A revive alone leaves the record unmarked; it goes out with the next marked write.
    log->LogResurgence(2209);
    EXPECT_FALSE(log->dataChange);
    // With no mark this writes nothing, so the disk still shows 0 revives while memory holds 1.
    log->WriteData();
    EXPECT_EQ(OnDisk().SongEvenst[1].ResurgenceCount, 0);
    // Marks the record, so the next write carries the waiting revive out too.
    log->PlayCustomSong();
    log->WriteData();
    const LogEventData written = OnDisk();
    EXPECT_EQ(written.SongEvenst[1].ResurgenceCount, 1);
    EXPECT_EQ(written.customCount, 1);
    EXPECT_EQ(written.SongEvenst[0], first);
}

TEST_F(LogEventDataCtrlTest, AdCountersAndTheExcludedDevice) {
    LogEventDataCtrl* log = LogEventDataCtrl::Instance();
    log->RequireAdCount();
    log->RequireAdCount();
    log->FailAdCount();
    log->SuccesAdCount();
    log->WriteData();

    AppSet::IsExcludedDevice = true;
    log->RequireAdCount();
    EXPECT_FALSE(log->dataChange);
    const LogEventData written = OnDisk();
    EXPECT_EQ(written.RequireAdCount, 2);
    EXPECT_EQ(written.FailAdCount, 1);
    EXPECT_EQ(written.SuccesADCount, 1);
}

TEST_F(LogEventDataCtrlTest, AFullCounterFromTheSaveStaysFullInsteadOfOverflowing) {
    constexpr int kFull = std::numeric_limits<int>::max();
    LogEventDataCtrl* log = LogEventDataCtrl::Instance();
    LogEventData& record = log->Data();
    record.playCount = record.customCount = kFull;
    record.RequireAdCount = record.FailAdCount = record.SuccesADCount = kFull;
    SongEvent& song = log->GetEventData(2253);
    song.PlayCount = song.ThreeThenCount = song.ResurgenceCount = kFull;
    // Without a success LogThreeEvent would return uncounted, and its full counter would go
    // untested.
    song.Success = 1;

    log->PlayAtFirstDay();
    log->PlayLogEvent(2253);
    log->LogThreeEvent(2253);
    log->LogResurgence(2253);
    log->PlayCustomSong();
    log->RequireAdCount();
    log->FailAdCount();
    log->SuccesAdCount();

    const SongEvent& counted = log->GetEventData(2253);
    for (int value :
         {record.playCount, record.customCount, record.RequireAdCount, record.FailAdCount,
          record.SuccesADCount, counted.PlayCount, counted.ThreeThenCount, counted.ResurgenceCount}) {
        EXPECT_EQ(value, kFull);
    }
    log->WriteData();
    EXPECT_EQ(OnDisk().SongEvenst.at(0).PlayCount, kFull);
}

}  // namespace
