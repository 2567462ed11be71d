#include "platform/audio/SongClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio/AudioSettings.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::ForwardClock;
using platform::FrameSampledClock;
using platform::OffsetClock;
using platform::SongClock;

// A clock the test moves by hand, counting its readings and resets.
struct HandClock final : SongClock {
    double* now;
    int* readings;
    int* resets;
    HandClock(double* n, int* r, int* s) : now(n), readings(r), resets(s) {}
    double NowMs() override {
        ++*readings;
        return *now;
    }
    void Reset() override { ++*resets; }
};

struct Chain : ::testing::Test {
    double now = 0.0;
    int readings = 0;
    int resets = 0;
    uint64_t frame = 1;
    std::unique_ptr<SongClock> Hand() { return std::make_unique<HandClock>(&now, &readings, &resets); }
};

TEST_F(Chain, FrameSampledClockReadsItsInnerClockOncePerFrame) {
    FrameSampledClock clock(Hand(), [this] { return frame; });
    now = 100.0;
    EXPECT_EQ(clock.NowMs(), 100.0);
    now = 107.0;  // the device moved on within the frame
    EXPECT_EQ(clock.NowMs(), 100.0);
    EXPECT_EQ(readings, 1);
    ++frame;
    EXPECT_EQ(clock.NowMs(), 107.0);
    now = 50.0;  // a seek in the same frame is seen at once after the reset
    clock.Reset();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(clock.NowMs(), 50.0);
}

TEST_F(Chain, ForwardClockHoldsAgainstWobbleUntilReset) {
    ForwardClock clock(Hand());
    now = 12000.0;
    EXPECT_EQ(clock.NowMs(), 12000.0);
    now = 11999.5;
    EXPECT_EQ(clock.NowMs(), 12000.0);
    // A replay from the start goes back once the chain is reset.
    now = 500.0;
    clock.Reset();
    EXPECT_EQ(clock.NowMs(), 500.0);
    EXPECT_EQ(resets, 1);
}

TEST_F(Chain, OffsetClockShiftsEveryReadingAndPassesResetsOn) {
    OffsetClock clock(Hand(), -120.0);
    now = 1000.0;
    EXPECT_EQ(clock.NowMs(), 880.0);
    clock.SetOffsetMs(30.0);
    EXPECT_EQ(clock.NowMs(), 1030.0);
    clock.Reset();
    EXPECT_EQ(resets, 1);
}

TEST(AudioSettings, OffsetIsReadFromTheConfigText) {
    struct Case {
        std::string text;
        int offset;
        bool warns;
    };
    const Case cases[] = {
        {"", 0, false},
        {"audio_offset_ms = 150\n", 150, false},
        {"# headset\naudio_offset_ms=-40\r\n", -40, false},
        {"audio_offset_ms = +25", 25, false},
        {"cdn_host = example.com\nsign_key = abc\n", 0, false},  // the network's keys
        {"audio_offset_ms = 900", platform::kMaxAudioOffsetMs, true},
        {"audio_offset_ms = -900", -platform::kMaxAudioOffsetMs, true},
        {"audio_offset_ms = 12ms", 0, true},
        {"audio_offset_ms = 60\naudio_offset_ms = soon", 60, true},  // a bad line keeps the last good one
    };
    for (const Case& c : cases) {
        testing_support::LogCapture log;
        platform::AudioSettings settings;
        platform::ParseAudioConfig(c.text, settings);
        EXPECT_EQ(settings.offsetMs, c.offset) << c.text;
        EXPECT_EQ(log.Contains("audio_offset_ms"), c.warns) << c.text;
    }
    testing_support::TempDir dir;
    EXPECT_EQ(platform::ReadAudioSettings(dir.Path() / "cadence.cfg").offsetMs, 0);  // no file
}

}  // namespace
