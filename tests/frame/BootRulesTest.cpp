/*
 * Checks two rules from tables of cases: memory size picks a class that picks a frame rate, and a
 * day change is decided from local calendar dates.
 */
#include <gtest/gtest.h>

#include "frame/AppSet.h"
#include "frame/TimeTool.h"
#include "platform/core/Clock.h"

namespace {

TEST(AppSet, MemoryClassAndFrameRateAtTheBoundaries) {
    struct Case {
        int mb;
        MemorySize size;
        int fps;
    };
    // The values sit on both sides of each limit, and the limit itself belongs to the lower class:
    // 1024 MB still gives 30 fps, 1025 gives 45.
    for (const Case& c : {Case{512, MemorySize::LessOne, 30}, Case{1024, MemorySize::LessOne, 30},
                          Case{1025, MemorySize::LessThree, 45}, Case{3072, MemorySize::LessThree, 45},
                          Case{3073, MemorySize::MoreThree, 60}, Case{16000, MemorySize::MoreThree, 60}}) {
        EXPECT_EQ(AppSet::ClassFor(c.mb), c.size) << c.mb;
        EXPECT_EQ(AppSet::FrameRateFor(AppSet::ClassFor(c.mb)), c.fps) << c.mb;
    }
}

TEST(TimeTool, DayChangeComparesLocalDatesFieldByField) {
    using Utils::Time::TimeTool;
    auto at = [](int y, int mo, int d, int h) { return platform::LocalToUnix({y, mo, d, h, 0, 0}); };
    struct Case {
        int64_t last;
        int64_t now;
        bool changed;
    };
    // Year outranks month and month outranks day: 31 May to 1 June counts although 1 is below 31,
    // while 4 May to 3 May does not.
    for (const Case& c : {
             Case{at(2026, 5, 3, 9), at(2026, 5, 3, 23), false},   // same day
             Case{at(2026, 5, 3, 23), at(2026, 5, 4, 0), true},    // past midnight
             Case{at(2026, 5, 31, 12), at(2026, 6, 1, 12), true},  // new month, smaller day
             Case{at(2026, 12, 31, 12), at(2027, 1, 1, 1), true},  // new year
             Case{at(2026, 5, 4, 12), at(2026, 5, 3, 12), false},  // clock went back
         }) {
        EXPECT_EQ(TimeTool::DayChanged(c.last, c.now), c.changed) << c.last << " -> " << c.now;
    }
    // The two clock reads may fall on either side of a second, so they can differ by one.
    EXPECT_NEAR(static_cast<double>(TimeTool::ToTimestamp()), static_cast<double>(platform::UnixNowSeconds()),
                1.0);
}

}  // namespace
