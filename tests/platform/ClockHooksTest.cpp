// The wall-clock and time-zone hooks that tests and scenarios use, and the UTC conversion.

#include <gtest/gtest.h>

#include "platform/core/Clock.h"

namespace {

struct UtcCase {
    platform::DateTime utc;
    int64_t unix;
};

// The leap-day rule shows at both century years: 2000 divides by 400 and has a February 29, while
// 2100 does not, so 2100-03-01 comes 59 days after New Year. A conversion that takes every fourth
// year as leap ends up a day off in the last row.
TEST(ClockHooks, UtcToUnixAcrossLeapDaysAndCenturies) {
    const UtcCase cases[] = {
        {{1970, 1, 1, 0, 0, 0}, 0},           {{1999, 12, 31, 23, 59, 59}, 946684799},
        {{2000, 2, 29, 12, 0, 0}, 951825600}, {{2026, 12, 24, 9, 30, 15}, 1798104615},
        {{2100, 3, 1, 0, 0, 0}, 4107542400},
    };
    for (const UtcCase& c : cases) {
        EXPECT_EQ(platform::UtcToUnix(c.utc), c.unix) << c.utc.year << "-" << c.utc.month << "-" << c.utc.day;
        const platform::DateTime back = platform::UtcDateTime(c.unix);
        EXPECT_EQ(back.day, c.utc.day);
        EXPECT_EQ(back.second, c.utc.second);
    }
}

TEST(SystemClock, ReadsRightPastTheYear2262) {
    // The standard clock's nanoseconds overflow on 2262-04-11; devices can be set later.
    struct Case {
        // The milliseconds are seconds * 1000 plus the nanoseconds cut down, not rounded:
        // 999'999'999 ns counts as 999 ms, so the reading stays within its second.
        int64_t seconds, nanos, ms;
    };
    const Case cases[] = {
        {1798104615, 250'000'000, 1798104615250},    // 2026
        {9223372036, 854'775'807, 9223372036854},    // the last second nanoseconds hold
        {9223372037, 0, 9223372037000},              // the first one past it
        {10413792000, 999'999'999, 10413792000999},  // 2300-01-01
        {253402300799, 0, 253402300799000},          // 9999-12-31 23:59:59
    };
    for (const Case& c : cases) EXPECT_EQ(platform::UnixMsOfReading(c.seconds, c.nanos), c.ms) << c.seconds;

    platform::SetSystemClockForTest(10413792000);  // 2300-01-01 00:00 UTC
    EXPECT_EQ(platform::UnixNowSeconds(), 10413792000);
    const platform::DateTime date = platform::UtcDateTime(platform::UnixNowSeconds());
    EXPECT_EQ(date.year, 2300);
    EXPECT_EQ(date.month, 1);
    EXPECT_EQ(date.day, 1);
    // The hook outlives the test, so it must be undone here; -1 hands the reading back to the
    // device.
    platform::SetSystemClockForTest(-1);
    // And the device's own clock reads now again.
    EXPECT_LT(platform::UnixNowSeconds(), 10413792000);
    EXPECT_GT(platform::UnixNowSeconds(), 1700000000);
}

class PinnedClock : public ::testing::Test {
  protected:
    void SetUp() override { platform::ResetFrameClock(); }
    // Both clocks are shared by the whole process; a pin or zone left set would leak into the next
    // test.
    void TearDown() override {
        platform::ResetWallClock();
        platform::ResetFrameClock();
    }
};

TEST_F(PinnedClock, RunsWithGameTimeAndMovesWhenAdvanced) {
    platform::SetWallClock(1798104615000);
    EXPECT_EQ(platform::UtcNowMs(), 1798104615000);
    // Units differ between the hooks: the frame clock advances in seconds, the wall clock in
    // milliseconds, so 2.5 adds 2500.
    platform::AdvanceFrameClock(2.5);
    EXPECT_EQ(platform::UtcNowMs(), 1798104617500);
    platform::AdvanceWallClock(86400000);
    EXPECT_EQ(platform::UnixNowSeconds(), 1798104617 + 86400);
}

TEST_F(PinnedClock, AShiftWithoutAPinMovesTheSystemClock) {
    const int64_t before = platform::UtcNowMs();
    platform::AdvanceWallClock(-3600000);
    const int64_t after = platform::UtcNowMs();
    // Real time passes between the two readings, so the hour's shift is checked to within ten
    // seconds either way.
    EXPECT_LT(after, before - 3590000);
    EXPECT_GT(after, before - 3610000);
}

TEST_F(PinnedClock, AFixedZoneDrivesLocalDatesBothWays) {
    // Offsets are minutes east of UTC: -210 turns 09:30:15 into 06:00:15, and +840 gives 23:30:15,
    // still the 24th.
    platform::SetLocalZoneOffset(-(3 * 60 + 30));
    const int64_t stamp = 1798104615;  // 2026-12-24 09:30:15 UTC
    const platform::DateTime local = platform::LocalDateTime(stamp);
    EXPECT_EQ(local.day, 24);
    EXPECT_EQ(local.hour, 6);
    EXPECT_EQ(local.minute, 0);
    EXPECT_EQ(platform::LocalToUnix(local), stamp);
    platform::SetLocalZoneOffset(14 * 60);
    EXPECT_EQ(platform::LocalDateTime(stamp).day, 24);
    EXPECT_EQ(platform::LocalDateTime(stamp).hour, 23);
    // Back to the system's zone.
    platform::ResetWallClock();
    EXPECT_EQ(platform::LocalToUnix(platform::LocalDateTime(stamp)), stamp);
}

}  // namespace
