// Every block must be heard: in the decoded MP3 of each song, an onset (found by spectral
// flux, as a listener would hear it) lies within 10 ms of nearly every block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <future>

#include "tests/content_songs/Mp3Decode.h"
#include "tests/content_songs/OnsetDetector.h"
#include "tests/content_songs/SongFiles.h"

namespace {

using content_test::Songs;

constexpr double kToleranceSeconds = 0.010;

struct Heard {
    int id = 0;
    size_t blocks = 0;
    double nearBlocks = 0;   // share of blocks within 10 ms of an onset
    double nearControl = 0;  // the same for points halfway between sixteenths
    bool decoded = false;
};

Heard Listen(const content_test::SongFile& song) {
    Heard h;
    h.id = song.id;
    const content_test::Chart chart = content_test::LoadChart(song.id);
    std::vector<float> stereo;
    h.decoded = content_test::DecodeMp3(content_test::Mp3Path(song).string(), stereo);
    if (!h.decoded) return h;
    const std::vector<int64_t> onsets = content_test::DetectOnsets(content_test::Mono(stereo));
    std::vector<int64_t> blocks, control;
    const double sixteenth = 15.0 / chart.bpm;
    for (double t : content_test::BlockTimes(chart)) {
        blocks.push_back(std::llround(t * 44100.0));
        // No note starts between the sixteenths: an onset there would be the detector's own.
        control.push_back(std::llround((t + sixteenth / 2) * 44100.0));
    }
    const auto tolerance = static_cast<int64_t>(kToleranceSeconds * 44100.0);
    h.blocks = blocks.size();
    h.nearBlocks = content_test::ShareNearOnsets(blocks, onsets, tolerance);
    h.nearControl = content_test::ShareNearOnsets(control, onsets, tolerance);
    return h;
}

TEST(AudibleOnsets, NearlyEveryBlockFallsOnAnOnsetInTheDecodedMp3) {
    REQUIRE_CONTENT();
    std::vector<std::future<Heard>> jobs;
    jobs.reserve(Songs().size());
    for (const auto& song : Songs()) jobs.push_back(std::async(std::launch::async, Listen, song));
    for (auto& job : jobs) {
        const Heard h = job.get();
        SCOPED_TRACE(h.id);
        ASSERT_TRUE(h.decoded);
        std::printf("song %d: %3zu blocks, %5.1f %% within 10 ms of an onset (off the grid: %4.1f %%)\n",
                    h.id, h.blocks, 100.0 * h.nearBlocks, 100.0 * h.nearControl);
        EXPECT_GE(h.nearBlocks, 0.95);
        // The detector does not find onsets everywhere: off the note grid it finds few.
        EXPECT_LE(h.nearControl, 0.25);
    }
}

}  // namespace
