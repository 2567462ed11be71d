// A scheduler tick must not allocate.

#include <gtest/gtest.h>

#include "frame/TimeMgr.h"
#include "platform/core/Clock.h"
#include "tests/support/alloc/AllocationCounter.h"

namespace {

TEST(TickAllocation, TicksWithManyParticipantsAllocateNothing) {
    platform::ResetFrameClock();
    Utils::Time::TimeMgr mgr;
    float sink = 0.0f;
    for (int i = 0; i < 100; ++i) {
        auto kind = i % 3 == 0   ? Utils::Time::TimeState::Float
                    : i % 3 == 1 ? Utils::Time::TimeState::Share
                                 : Utils::Time::TimeState::Index;
        mgr.AddEvent(kind, [&sink](int a, float t) { sink += t + static_cast<float>(a); });
    }
    double now = 0.0;
    testing_support::StartCountingAllocations();
    for (int frame = 0; frame < 1000; ++frame) {
        now += (frame % 50 == 0 ? 0.2 : 0.016);  // hitches exercise the catch-up path too
        platform::AdvanceFrameClock(now);
        mgr.Tick();
    }
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
    EXPECT_GT(sink, 0.0f);
}

}  // namespace
