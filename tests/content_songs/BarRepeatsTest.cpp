// Repeats develop: few bars of a song are copies of another bar in the decoded audio.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <future>

#include "tests/content_songs/Mp3Decode.h"
#include "tests/content_songs/OnsetDetector.h"
#include "tests/content_songs/SongFiles.h"
#include "tools/music/BarRepeats.h"

namespace {

// Songs that played each section the same every time measured 53 to 92 %; developed, they
// measure 0 to about 10 %.
constexpr double kMaxCopiedShare = 0.20;

TEST(BarRepeats, FewBarsAreCopiesOfAnother) {
    REQUIRE_CONTENT();
    struct Share {
        int id;
        double copied;
        bool decoded;
    };
    std::vector<std::future<Share>> jobs;
    for (const auto& song : content_test::Songs()) {
        jobs.push_back(std::async(std::launch::async, [song] {
            const content_test::Chart chart = content_test::LoadChart(song.id);
            std::vector<float> stereo;
            if (!content_test::DecodeMp3(content_test::Mp3Path(song).string(), stereo))
                return Share{song.id, 1, false};
            const int64_t bar = std::llround(4 * 60.0 / chart.bpm * 44100.0);
            return Share{song.id, music::CopiedBarShare(content_test::Mono(stereo), bar, music::kCopyNoiseDb),
                         true};
        }));
    }
    for (auto& job : jobs) {
        const Share s = job.get();
        SCOPED_TRACE(s.id);
        ASSERT_TRUE(s.decoded);
        std::printf("song %d: %5.1f %% of the bars are copies\n", s.id, 100.0 * s.copied);
        EXPECT_LE(s.copied, kMaxCopiedShare);
    }
}

}  // namespace
