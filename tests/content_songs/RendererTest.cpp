// The renderer on its own, without generated content: swung scores are laid out where a
// swung beat plays them, and renders on several threads at once neither crash nor differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "tools/music/Render.h"
#include "tools/music/Score.h"
#include "tools/music/Timeline.h"

namespace {

// Two bars of eighths with a block on each, at a tempo whose units are whole synth blocks.
std::string EighthsScore(int swing) {
    std::string text =
        "score 1\nid 9\ntitle Test\nartist Test\noutput song\nbpm 107.666015625\nmeter 4\n"
        "audio t.mp3\nchart t.json\n";
    if (swing != 16) text += "swing " + std::to_string(swing) + "\n";
    text +=
        "part lead channel 0 program 0\npart drums channel 9 program 0\n"
        "section a 2\n"
        "  lead 16 C4 D4 E4 F4 G4 A4 B4 C5 C4 D4 E4 F4 G4 A4 B4 .\n"
        "  drums:hat 8 x.x.x.x.x.x.x.x.\n"
        "  chart 16 C C C C C C C C C C C C . . . .\n"
        "form a\n";
    return text;
}

TEST(Renderer, SwingMovesEverySecondEighthAndItsBlock) {
    struct Case {
        int swing;
        std::vector<int64_t> firstStarts;  // the first four notes of the lead
    };
    const Case cases[] = {{16, {0, 16, 32, 48}}, {21, {0, 21, 32, 53}}, {24, {0, 24, 32, 56}}};
    for (const auto& c : cases) {
        music::Score score;
        music::Timeline timeline;
        std::string error;
        ASSERT_TRUE(music::ParseScore(EighthsScore(c.swing), score, error)) << error;
        ASSERT_TRUE(music::BuildTimeline(score, timeline, error)) << c.swing << ": " << error;
        std::vector<int64_t> lead;
        for (const auto& n : timeline.notes) {
            if (n.channel == 0) lead.push_back(n.start);
        }
        ASSERT_GE(lead.size(), 4u);
        EXPECT_EQ(std::vector<int64_t>(lead.begin(), lead.begin() + 4), c.firstStarts) << c.swing;
        // Each block moves with its note; a tap still lasts until the next block at most.
        ASSERT_GE(timeline.blocks.size(), 2u);
        EXPECT_EQ(timeline.blocks[1].start, c.firstStarts[1]);
        EXPECT_EQ(timeline.blocks[0].length, std::min<int64_t>(16, c.firstStarts[1]));
        EXPECT_EQ(timeline.blocks[1].length, std::min<int64_t>(16, 32 - c.firstStarts[1]));
        // The swung sixteenths of the hats stay in order and inside their beats.
        int64_t last = -1;
        for (const auto& n : timeline.notes) {
            if (n.channel != 9) continue;
            EXPECT_GT(n.start, last);
            last = n.start;
        }
    }
}

TEST(Renderer, ASwingOutsideTheBeatIsRefused) {
    music::Score score;
    std::string error;
    EXPECT_FALSE(music::ParseScore(EighthsScore(30), score, error));
    EXPECT_NE(error.find("swing"), std::string::npos) << error;
    EXPECT_FALSE(music::ParseScore(EighthsScore(12), score, error));
}

// Synths made, loaded and deleted on several threads at once once crashed inside FluidSynth
// (and garbled its default modulators): every render must succeed and equal the others.
TEST(Renderer, ParallelRendersSucceedAndAgree) {
    music::Score score;
    music::Timeline timeline;
    std::string error;
    ASSERT_TRUE(music::ParseScore(EighthsScore(21), score, error)) << error;
    ASSERT_TRUE(music::BuildTimeline(score, timeline, error)) << error;
    music::RenderRange range;
    range.to = 4096;
    std::vector<float> reference;
    ASSERT_TRUE(music::RenderTimeline(score, timeline, CADENCE_SOUNDFONT, range, reference, error)) << error;

    constexpr int kThreads = 6;
    constexpr int kRenders = 12;
    std::vector<int> failures(kThreads, 0), differing(kThreads, 0);
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRenders; ++i) {
                std::vector<float> out;
                std::string why;
                if (!music::RenderTimeline(score, timeline, CADENCE_SOUNDFONT, range, out, why))
                    ++failures[t];
                else if (out != reference)
                    ++differing[t];
            }
        });
    }
    for (auto& t : threads) t.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(failures[t], 0) << "thread " << t;
        EXPECT_EQ(differing[t], 0) << "thread " << t;
    }
}

}  // namespace
