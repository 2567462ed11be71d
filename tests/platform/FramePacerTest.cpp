// Frame pacing: vsync where the driver gives it, a timer only as the fallback.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/backend/FramePacer.h"

namespace {

using platform::ChoosePacing;
using platform::FramePacer;
using platform::Pacing;

TEST(FramePacer, AsksForAdaptiveThenPlainVsyncAndFallsBackToTheTimer) {
    struct Case {
        const char* name;
        bool wanted;
        int refreshesPerFrame;
        std::vector<int> accepted;  // intervals the driver takes
        Pacing expected;
        std::vector<int> asked;
    };
    const Case cases[] = {
        {"adaptive taken", true, 1, {-1, 1, 0}, Pacing::AdaptiveVsync, {-1}},
        {"plain only", true, 1, {1, 0}, Pacing::Vsync, {-1, 1}},
        {"neither", true, 1, {0}, Pacing::Delay, {-1, 1, 0}},
        {"30 fps on 60 Hz", true, 2, {-2, 2, 0}, Pacing::AdaptiveVsync, {-2}},
        {"not wanted", false, 1, {-1, 1, 0}, Pacing::Delay, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> asked;
        Pacing p = ChoosePacing(c.wanted, c.refreshesPerFrame, [&](int interval) {
            asked.push_back(interval);
            return std::find(c.accepted.begin(), c.accepted.end(), interval) != c.accepted.end();
        });
        EXPECT_EQ(p, c.expected);
        EXPECT_EQ(asked, c.asked);
    }
}

TEST(FramePacer, RefreshesPerFrameFollowTheTarget) {
    EXPECT_EQ(platform::RefreshesPerFrame(60, 60), 1);
    EXPECT_EQ(platform::RefreshesPerFrame(60, 120), 2);
    EXPECT_EQ(platform::RefreshesPerFrame(60, 144), 2);  // 72 fps: never below the target
    EXPECT_EQ(platform::RefreshesPerFrame(30, 60), 2);
    EXPECT_EQ(platform::RefreshesPerFrame(45, 60), 1);
    EXPECT_EQ(platform::RefreshesPerFrame(60, 0), 1);  // refresh rate unknown
}

TEST(FramePacer, VsyncNeverSleepsWhileTheSwapWaits) {
    FramePacer pacer(Pacing::Vsync, 1.0 / 60.0);
    double now = 0.0;
    for (int i = 0; i < 300; ++i) {
        now += (i % 7 == 0 ? 0.8 : 1.0) / 60.0;  // a swap now and then returns a little early
        EXPECT_EQ(pacer.AfterSwap(now), 0.0);
    }
    EXPECT_EQ(pacer.Mode(), Pacing::Vsync);
}

TEST(FramePacer, SwapsThatNeverWaitFallBackToTheTimer) {
    FramePacer pacer(Pacing::AdaptiveVsync, 1.0 / 60.0);
    double now = 0.0;
    double sleep = 0.0;
    int frames = 0;
    while (pacer.Mode() != Pacing::Delay && frames < 1000) {
        EXPECT_EQ(sleep, 0.0);
        now += 0.001;  // a virtual display: the swap returns at once
        sleep = pacer.AfterSwap(now);
        ++frames;
    }
    EXPECT_EQ(frames, FramePacer::kEarlySwapsToGiveUp + 1);  // the first swap has no gap to judge
    // From then on the timer holds the frame rate: a frame's sleep, then the rest of the next.
    EXPECT_NEAR(sleep, 1.0 / 60.0, 1e-9);
    now += sleep + 0.001;
    EXPECT_NEAR(pacer.AfterSwap(now), 1.0 / 60.0 - 0.001, 1e-9);
}

TEST(FramePacer, TimerSleepsToTheNextFrameAndSkipsAfterAStall) {
    FramePacer pacer(Pacing::Delay, 0.02);
    EXPECT_NEAR(pacer.AfterSwap(1.000), 0.020, 1e-9);
    EXPECT_NEAR(pacer.AfterSwap(1.025), 0.015, 1e-9);  // frame 2 is due at 1.040
    // A stall of a second: no burst of frames to catch up, the beat starts again from now.
    EXPECT_EQ(pacer.AfterSwap(2.100), 0.0);
    EXPECT_NEAR(pacer.AfterSwap(2.105), 0.015, 1e-9);
}

}  // namespace
