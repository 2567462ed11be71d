/*
 * Runs a scheduler on a hand-driven clock and checks what time each kind of callback receives.
 * Callbacks of one kind form a chain with a single clock, and chains run in the order they were
 * first made. Float gets the raw milliseconds, Share gets at most 80 per tick and catches up later
 * unless it is 4816 or more behind, and Index gets whole steps of 16 with the remainder carried
 * over. Index time arrives in the int argument, the other two in the float.
 */
#include "frame/TimeMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Clock.h"

using Utils::Time::TimeMgr;
using Utils::Time::TimeState;

namespace {

// A scheduler on a hand-driven clock.
class TimeMgrTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::ResetFrameClock();
        now = 0.0;
        // Ends the old scheduler before the new one is built; assignment alone would overlap the
        // two.
        mgr.reset();
        mgr = std::make_unique<TimeMgr>();
    }
    void Frame(double ms) {
        // Tests count in milliseconds, the frame clock in absolute seconds.
        now += ms / 1000.0;
        platform::AdvanceFrameClock(now);
        mgr->Tick();
    }
    std::unique_ptr<TimeMgr> mgr;
    double now = 0.0;
};

TEST_F(TimeMgrTest, ShareChainSmoothsHitchesAndHandsOutLongStallsAtOnce) {
    struct Case {
        const char* name;
        std::vector<double> frames;
        std::vector<float> expected;
    };
    // The hitch: 200 gives 80 and leaves 120, 136 gives 80 and leaves 56, then 72 clears the debt
    // and 16 is normal again.
    const std::vector<Case> cases = {
        {"plain frame", {50}, {50}},
        {"hitch then steady", {200, 16, 16, 16}, {80, 80, 72, 16}},
        {"long stall", {10000}, {10000}},
        {"just below the stall limit is smoothed", {4815}, {80}},
        {"just at the stall limit is whole", {4816}, {4816}},
    };
    for (const auto& c : cases) {
        // Each case needs its own clock and chains, or the debt of the last one would carry over.
        SetUp();
        std::vector<float> got;
        mgr->AddEvent(TimeState::Share, [&](int, float t) { got.push_back(t); });
        for (double ms : c.frames) Frame(ms);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-3) << c.name << " #" << i;
    }
}

TEST_F(TimeMgrTest, SteadySlowFramesFallBehindUntilTheGapIsHandedOutWhole) {
    std::vector<float> got;
    mgr->AddEvent(TimeState::Share, [&](int, float t) { got.push_back(t); });
    // Each 100 ms frame hands out 80 and the clock falls 20 ms further behind.
    int frames = 0;
    // The bound ends the loop if the catch-up does not come.
    while (frames < 400) {
        Frame(100);
        ++frames;
        if (got.back() != 80.0f) break;
    }
    // The gap reaches 4816 ms after (4816 - 100) / 20 + 1 frames of 80.
    ASSERT_GT(got.back(), 4816.0f - 1.0f);
    EXPECT_EQ(frames, 237);
    // After 236 frames the debt is 236 * 20 = 4720, and one more frame of 100 makes 4820.
    EXPECT_FLOAT_EQ(got.back(), 4820.0f);
    Frame(100);  // caught up: the next slow frame is smoothed again
    EXPECT_FLOAT_EQ(got.back(), 80.0f);
}

TEST_F(TimeMgrTest, FloatGetsRawTimeAndIndexGetsWholeSteps) {
    std::vector<std::pair<int, float>> floats;
    std::vector<std::pair<int, float>> index;
    mgr->AddEvent(TimeState::Float, [&](int i, float t) { floats.emplace_back(i, t); });
    mgr->AddEvent(TimeState::Index, [&](int i, float t) { index.emplace_back(i, t); });
    Frame(250);
    Frame(10);
    Frame(30);
    ASSERT_EQ(floats.size(), 3u);
    EXPECT_FLOAT_EQ(floats[0].second, 250.0f);
    EXPECT_FLOAT_EQ(floats[1].second, 10.0f);
    // Index: 250 ms is 15 steps (240), 10 left over + 10 = 20 is 1 step, 4 + 30 = 34 is 2.
    ASSERT_EQ(index.size(), 3u);
    EXPECT_EQ(index[0], std::make_pair(240, 0.0f));
    EXPECT_EQ(index[1], std::make_pair(16, 0.0f));
    EXPECT_EQ(index[2], std::make_pair(32, 0.0f));
}

TEST_F(TimeMgrTest, ChainsKeepRegistrationOrderAndShareTheHeadsClock) {
    std::vector<std::string> calls;
    std::vector<float> late;
    mgr->AddEvent(TimeState::Share, [&](int, float) { calls.push_back("share1"); });
    mgr->AddEvent(TimeState::Float, [&](int, float) { calls.push_back("float1"); });
    mgr->AddEvent(TimeState::Share, [&](int, float) { calls.push_back("share2"); });
    const size_t chains = mgr->ChainCount();
    Frame(20);
    EXPECT_EQ(calls, (std::vector<std::string>{"share1", "share2", "float1"}));
    // Joining an existing chain: the first call gets the chain's time, not "since joining".
    mgr->AddEvent(TimeState::Share, [&](int, float t) { late.push_back(t); });
    EXPECT_EQ(mgr->ChainCount(), chains);
    Frame(20);
    ASSERT_EQ(late.size(), 1u);
    EXPECT_FLOAT_EQ(late[0], 20.0f);
}

TEST_F(TimeMgrTest, ChainMadeDuringATickWaitsAndStartsWithAboutOneFrame) {
    std::vector<float> fresh;
    Frame(16);
    bool added = false;
    mgr->AddEvent(TimeState::Share, [&](int, float) {
        // The callback runs every tick, so the flag keeps it to one new chain.
        if (added) return;
        added = true;
        mgr->AddEvent(TimeState::Float, [&](int, float t) { fresh.push_back(t); });
    });
    Frame(16);
    EXPECT_TRUE(fresh.empty());
    Frame(17);
    ASSERT_EQ(fresh.size(), 1u);
    // 17 rather than 49, the time since the clock was reset, so the chain's own clock began in the
    // tick that made it.
    EXPECT_NEAR(fresh[0], 17.0f, 1e-3);
}

TEST_F(TimeMgrTest, SentinelIsFirstChainAndIntervalEntriesFireOnTheirOwnClock) {
    // A fresh scheduler already holds one chain, and interval entries do not add another.
    EXPECT_EQ(mgr->ChainCount(), 1u);
    int fired = 0;
    TimeMgr::AddInterEvent([&](int, float) { ++fired; }, 100, 2);
    for (int i = 0; i < 30; ++i) Frame(16);  // 480 ms: due four times, allowed twice
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(mgr->ChainCount(), 1u);
}

}  // namespace
