// A scheduler tick and the resuming of waiting jobs must not allocate.

#include <gtest/gtest.h>

#include "frame/IEnumeratorMgr.h"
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

// Jobs that wait (a slow load, a delayed call) are put back every frame; once the first frame
// has made room for them, no later one allocates.
TEST(TickAllocation, WaitingJobsAreResumedEachFrameWithoutAllocating) {
    platform::ResetFrameClock();
    IEnumeratorMgr runner;
    int calls = 0;
    runner.InvokeCall(100.0f, [&calls] { ++calls; });
    runner.InvokeCall(200.0f, [&calls] { ++calls; });
    double now = 0.0;
    platform::AdvanceFrameClock(now);
    runner.ResumeJobs();
    testing_support::StartCountingAllocations();
    for (int frame = 0; frame < 300; ++frame) {
        now += 0.016;
        platform::AdvanceFrameClock(now);
        runner.ResumeJobs();
    }
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
    EXPECT_EQ(runner.JobCount(), 2u);
    EXPECT_EQ(calls, 0);
}

}  // namespace
