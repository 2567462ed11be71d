// The browser's output timeline against a simulated browser: an audio thread rendering
// quanta of 128 frames from what the page posted (silence where the page fell behind), its
// reports arriving a little after, and output timestamps from callbacks every 10 ms that come
// late by up to 3 ms. The truth is the device frame the simulated speaker plays.

#include "platform/audio/web/OutputTimeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr double kRate = 44100.0;

struct Browser {
    double latencySeconds = 0.032;  // from rendering to the speaker
    double dryFrom = -1.0;          // the page posts nothing for a while from here (s)
    double drySeconds = 0.0;
};

struct Result {
    double worstHeardMs = 0.0;
    double worstPlayedMs = 0.0;
    bool heldThroughGap = true;  // the heard frame stood still while silence played
    bool withinHanded = true;
    bool monotonic = true;
};

Result Play(const Browser& b, double seconds, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> late(0.0, 0.003);
    std::uniform_real_distribution<double> frameJitter(-0.002, 0.002);
    const double quantum = 128.0;
    const double reportDelay = 0.002;

    // The audio thread's whole record, for the truth: device frame at each context quantum.
    struct Quantum {
        double device;
        int frames;
    };
    std::vector<Quantum> record;
    std::vector<platform::RenderedQuantum> pending;  // reports not yet delivered
    std::vector<double> pendingAt;
    double handed = 0.0;
    double played = 0.0;
    double context = 0.0;  // next context frame to render
    auto truth = [&](double t) {
        const double c = (t - b.latencySeconds) * kRate;
        if (c <= 0.0) return 0.0;
        const size_t q = static_cast<size_t>(c / quantum);
        if (q >= record.size()) return record.empty() ? 0.0 : record.back().device + record.back().frames;
        const double into = c - static_cast<double>(q) * quantum;
        return record[q].device + std::min(into, static_cast<double>(record[q].frames));
    };

    platform::OutputTimeline timeline(kRate);
    Result r;
    double lastHeard = 0.0;
    double nextCallback = 0.01;
    double stampContext = 0.0;
    double stampPage = 0.0;
    double t = 0.0;
    while (t < seconds) {
        t += 1.0 / 60.0 + frameJitter(random);
        // The audio thread renders up to now, ahead of the speaker by the latency.
        while (context + quantum <= t * kRate) {
            const int frames = static_cast<int>(std::min(quantum, handed - played));
            record.push_back({played, frames});
            played += frames;
            pending.push_back({context, played - frames, frames, static_cast<int>(quantum), handed - played});
            pendingAt.push_back(context / kRate + reportDelay);
            context += quantum;
        }
        // Its callbacks stamp the output every 10 ms, late.
        while (nextCallback <= t) {
            const double at = nextCallback + late(random);
            if (at <= t) {
                stampContext = nextCallback - b.latencySeconds;
                stampPage = at;
            }
            nextCallback += 0.01;
        }
        size_t delivered = 0;
        while (delivered < pending.size() && pendingAt[delivered] <= t)
            timeline.OnRendered(pending[delivered++]);
        pending.erase(pending.begin(), pending.begin() + static_cast<long>(delivered));
        pendingAt.erase(pendingAt.begin(), pendingAt.begin() + static_cast<long>(delivered));
        if (stampContext > 0.0) timeline.OnTimestamp(stampContext, stampPage);

        const bool dry = t >= b.dryFrom && t < b.dryFrom + b.drySeconds;
        if (t > 0.5) {
            const double heard = timeline.HeardFrame(t, handed);
            const double playedNow = timeline.PlayedFrame(t, handed);
            const double want = truth(t);
            r.worstHeardMs = std::max(r.worstHeardMs, std::abs(heard - want) * 1000.0 / kRate);
            r.worstPlayedMs = std::max(r.worstPlayedMs, std::abs(playedNow - want) * 1000.0 / kRate);
            r.withinHanded = r.withinHanded && heard <= handed;
            r.monotonic = r.monotonic && heard >= lastHeard;
            // Well inside the gap the speaker plays silence: the frame heard waits.
            if (t > b.dryFrom + 0.1 + b.latencySeconds && t < b.dryFrom + b.drySeconds &&
                heard != lastHeard) {
                r.heldThroughGap = false;
            }
            lastHeard = heard;
        }
        // The page's frame: it tops the queue up to 2048 frames past what was rendered.
        if (!dry) handed = std::max(handed, played + 2048.0);
    }
    return r;
}

struct Case {
    const char* name;
    Browser browser;
};

TEST(OutputTimeline, TheHeardFrameKeepsToTheSpeakerThroughLateStampsAndGaps) {
    const Case cases[] = {
        {"phone latency", {0.032, -1.0, 0.0}},
        {"speaker ahead of the reports", {0.003, -1.0, 0.0}},
        {"the page held back 300 ms", {0.032, 5.0, 0.3}},
        {"held back, short latency", {0.003, 5.0, 0.3}},
    };
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            const Result r = Play(c.browser, 12.0, seed);
            SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
            // Smoothed: within a few samples of the speaker; the latest stamp alone is off by
            // its callback's lateness.
            EXPECT_LE(r.worstHeardMs, 0.5);
            EXPECT_LE(r.worstPlayedMs, 3.5);
            EXPECT_TRUE(r.heldThroughGap);
            EXPECT_TRUE(r.withinHanded);
            EXPECT_TRUE(r.monotonic);
        }
    }
}

TEST(OutputTimeline, NothingIsHeardBeforeTheOutputRunsAndAStalledOneStops) {
    platform::OutputTimeline timeline(kRate);
    // Locked: the page mixed ahead, the audio thread rendered nothing, no timestamps.
    EXPECT_DOUBLE_EQ(timeline.HeardFrame(3.0, 2048.0), 0.0);
    EXPECT_DOUBLE_EQ(timeline.PlayedFrame(3.0, 2048.0), 0.0);

    // It plays from context frame 44100 on, then its stamps stop (suspended).
    for (int q = 0; q < 100; ++q) {
        timeline.OnRendered({44100.0 + q * 128.0, q * 128.0, 128, 128, 2048.0});
    }
    timeline.OnTimestamp(1.2, 10.0);  // context frame 52920 (device 8820) at page 10 s
    EXPECT_NEAR(timeline.HeardFrame(10.0, 20000.0), 8820.0, 1e-6);
    EXPECT_NEAR(timeline.HeardFrame(10.01, 20000.0), 8820.0 + 441.0, 1e-6);
    // Without new stamps it runs on at most 2048 frames, never past what was rendered and queued.
    const double stalled = timeline.HeardFrame(60.0, 20000.0);
    EXPECT_LE(stalled, 8820.0 + 2048.0);
    EXPECT_DOUBLE_EQ(timeline.HeardFrame(120.0, 20000.0), stalled);
}

TEST(OutputTimeline, AGapTheAudioThreadReportedIsSilenceTheClockWaitsIn) {
    platform::OutputTimeline timeline(kRate);
    timeline.OnRendered({0.0, 0.0, 128, 128, 100.0});
    timeline.OnRendered({128.0, 128.0, 100, 128, 0.0});  // ran dry after 100 frames
    timeline.OnRendered({256.0, 228.0, 0, 128, 0.0});
    timeline.OnRendered({384.0, 228.0, 128, 128, 1000.0});  // the page caught up
    EXPECT_EQ(timeline.DryQuanta(), 2);
    EXPECT_DOUBLE_EQ(timeline.DeviceFrameAt(200.0), 200.0);
    EXPECT_DOUBLE_EQ(timeline.DeviceFrameAt(240.0), 228.0);
    EXPECT_DOUBLE_EQ(timeline.DeviceFrameAt(300.0), 228.0);
    EXPECT_DOUBLE_EQ(timeline.DeviceFrameAt(400.0), 244.0);
    // Past the last report: on through what was queued, no further.
    EXPECT_DOUBLE_EQ(timeline.DeviceFrameAt(512.0 + 300.0), 356.0 + 300.0);
    EXPECT_DOUBLE_EQ(timeline.DeviceFrameAt(512.0 + 5000.0), 356.0 + 1000.0);
    EXPECT_DOUBLE_EQ(timeline.Rendered(), 356.0);
}

}  // namespace
