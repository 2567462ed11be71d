#include "platform/audio/DeviceClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// A sound card that plays at its own (slightly wrong) rate and asks for buffers from a thread
// that wakes up late by up to `maxLateMs`; the game reads the clock once per frame.
struct SimulatedCard {
    double rate = 44100.0;
    double drift = 0.0;  // relative error of the card's crystal
    int buffer = 512;
    double maxLateMs = 3.0;
    double frameMs = 1000.0 / 60.0;

    struct Result {
        double worstErrorMs = 0.0;
        bool monotonic = true;
        int reads = 0;
    };

    Result Run(double seconds, unsigned seed) const {
        platform::DeviceClock clock(44100, buffer);
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> late(0.0, maxLateMs / 1000.0);
        std::uniform_real_distribution<double> frameJitter(-2.0, 2.0);
        const double cardRate = rate * (1.0 + drift);
        const double start = 10.0;
        // Heard frame by the card's true clock: buffer k starts to be heard when buffer k+1 is asked for.
        auto truth = [&](double t) { return std::max(0.0, (t - start) * cardRate - buffer); };
        Result r;
        int64_t handed = 0;
        double nextCallback = start;
        double callAt = nextCallback + late(random);
        double nextRead = start;
        double last = -1.0;
        const double end = start + seconds;
        while (nextRead < end) {
            if (callAt <= nextRead) {
                clock.OnCallback(handed, buffer, callAt);
                handed += buffer;
                nextCallback += buffer / cardRate;
                callAt = std::max(callAt, nextCallback + late(random));  // one device thread: in order
                continue;
            }
            double heard = clock.HeardFrame(nextRead);
            if (heard < last) r.monotonic = false;
            last = heard;
            if (nextRead > start + 0.1) {
                r.worstErrorMs = std::max(r.worstErrorMs, std::abs(heard - truth(nextRead)) * 1000.0 / rate);
                ++r.reads;
            }
            nextRead += (frameMs + frameJitter(random)) / 1000.0;
        }
        return r;
    }
};

TEST(DeviceClock, StaysWithinTwoMillisecondsOfTheCardOverAWholeSong) {
    struct Case {
        const char* name;
        double drift;
        double maxLateMs;
        int buffer;
    };
    for (const Case& c : {Case{"steady", 0.0, 0.0, 512}, Case{"late callbacks", 0.0, 4.0, 512},
                          Case{"fast crystal", 1e-4, 3.0, 512}, Case{"slow crystal", -1e-4, 3.0, 1024},
                          Case{"small buffer", 5e-5, 1.0, 256}}) {
        SimulatedCard card;
        card.drift = c.drift;
        card.maxLateMs = c.maxLateMs;
        card.buffer = c.buffer;
        auto r = card.Run(180.0, 7);
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(r.monotonic);
        EXPECT_GT(r.reads, 10000);
        EXPECT_LE(r.worstErrorMs, 2.0);
    }
}

TEST(DeviceClock, StopsAtWhatWasHandedOutWhenCallbacksStop) {
    platform::DeviceClock clock(44100, 512);
    EXPECT_EQ(clock.HeardFrame(1.0), 0.0);
    clock.OnCallback(0, 512, 1.0);
    clock.OnCallback(512, 512, 1.0 + 512 / 44100.0);
    // Long after: no more than the last buffer can have been heard.
    EXPECT_DOUBLE_EQ(clock.HeardFrame(5.0), 1024.0);
    EXPECT_DOUBLE_EQ(clock.HeardFrame(6.0), 1024.0);
}

// The driver's own count, for checking the clock: what the latest callback says was heard,
// on by the time since it but never past that callback's buffer, and nothing before the first.
TEST(DeviceClock, ThePlayedFrameIsTheLatestCallbacksCountUnsmoothed) {
    platform::DeviceClock clock(44100, 512);
    EXPECT_DOUBLE_EQ(clock.PlayedFrame(1.0), 0.0);
    clock.OnCallback(4096, 512, 1.0);
    EXPECT_DOUBLE_EQ(clock.PlayedFrame(1.0), 4096.0 - 512.0);
    EXPECT_NEAR(clock.PlayedFrame(1.005), 3584.0 + 0.005 * 44100.0, 1e-6);
    EXPECT_DOUBLE_EQ(clock.PlayedFrame(1.5), 3584.0 + 512.0) << "a late callback: at most its buffer on";
    // A callback that came late says less than the smoothed clock; the count follows it.
    clock.OnCallback(4608, 512, 1.02);
    EXPECT_DOUBLE_EQ(clock.PlayedFrame(1.02), 4096.0);
    EXPECT_GE(clock.HeardFrame(1.02), clock.PlayedFrame(1.02));
    clock.Reset();
    EXPECT_DOUBLE_EQ(clock.PlayedFrame(2.0), 0.0);
}

}  // namespace
