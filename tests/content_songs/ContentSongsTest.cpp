// The generated songs: charts in the strict grammar, MP3 lengths that match them, and notes
// that sound in the decoded MP3 exactly when the chart says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/content_songs/ChartReader.h"
#include "tests/content_songs/Mp3Decode.h"
#include "tests/content_songs/SongFiles.h"
#include "tools/music/Render.h"
#include "tools/music/Score.h"
#include "tools/music/Timeline.h"

namespace {

namespace fs = std::filesystem;
using content_test::Chart;
using content_test::EntryKind;
using content_test::GenDir;
using content_test::LoadChart;
using content_test::Mp3Path;
using content_test::ReadFile;
using content_test::Songs;

TEST(ContentSongs, EveryChartReadsStrictlyAndIsPlayable) {
    REQUIRE_CONTENT();
    std::set<double> tempos;
    for (const auto& song : Songs()) {
        SCOPED_TRACE(song.id);
        Chart chart = LoadChart(song.id);
        EXPECT_EQ(chart.id, song.id);
        EXPECT_FALSE(chart.name.empty());
        EXPECT_FALSE(chart.author.empty());
        EXPECT_GE(chart.bpm, 80.0);
        EXPECT_LE(chart.bpm, 180.0);
        tempos.insert(chart.bpm);
        EXPECT_GE(chart.totalSeconds, 90.0);
        EXPECT_LE(chart.totalSeconds, 180.0);
        int blocks = 0;
        double first = -1, last = -1;
        for (const auto& e : chart.entries) {
            if (e.kind != EntryKind::Block) continue;
            ++blocks;
            if (first < 0) first = e.start;
            last = e.start;
        }
        EXPECT_GE(blocks, 60);
        // Room to see the first block coming; the run ends half a second before the audio
        // does, and the last block must be reached before that.
        EXPECT_GE(first, 3.0);
        EXPECT_LE(last, chart.totalSeconds - 1.5);
    }
    EXPECT_EQ(tempos.size(), Songs().size()) << "every song has its own tempo";
}

TEST(ContentSongs, StrictReaderRejectsMalformedMain) {
    const char* bad[] = {"C1[J],,C-99[J]", "C1J,C-99[J]",           "C1[j],C-99[J]",
                         "C1[J]",          "C-99[J],C1[J],C-99[J]", "X1[J],C-99[J]"};
    for (const char* main : bad) {
        std::string json = std::string(R"({"id":1,"name":"a","author":"b","chapters":[{"bpm":120,)") +
                           R"("beats":"4","baseBeats":"4","periods":[{"main":")" + main +
                           R"(","second":""}]}]})";
        Chart chart;
        std::string why;
        EXPECT_FALSE(content_test::ReadChart(json, chart, why)) << main;
    }
    Chart chart;
    std::string why;
    ASSERT_TRUE(content_test::ReadChart(
        R"({"id":1,"name":"a","author":"b","chapters":[{"bpm":120,"beats":"4","baseBeats":"4","periods":[{"main":"empty[H],C1[KL],E1[J],C-99[J]","second":""}]}]})",
        chart, why))
        << why;
    ASSERT_EQ(chart.entries.size(), 4u);
    EXPECT_EQ(chart.entries[1].units, 24);
    EXPECT_DOUBLE_EQ(chart.entries[2].start, 152 * 60.0 / (120 * 32));
    EXPECT_EQ(chart.entries[2].effect, 'E');
}

TEST(ContentSongs, Mp3LengthMatchesChartLength) {
    REQUIRE_CONTENT();
    for (const auto& song : Songs()) {
        SCOPED_TRACE(song.id);
        Chart chart = LoadChart(song.id);
        const int64_t frames = content_test::Mp3Frames(Mp3Path(song).string());
        ASSERT_GT(frames, 0);
        const double seconds = static_cast<double>(frames) / 44100.0;
        EXPECT_LT(std::fabs(seconds - chart.totalSeconds), 60.0 / chart.bpm);
        // Gapless decoding returns exactly the rendered samples: encoder delay and padding
        // (over a thousand samples) would show here.
        EXPECT_NEAR(static_cast<double>(frames), chart.totalSeconds * 44100.0, 1.0);
    }
    for (int id : {0, 1}) {
        fs::path path = GenDir() / "content/mp3" / (std::to_string(id) + ".mp3");
        const int64_t frames = content_test::Mp3Frames(path.string());
        EXPECT_GT(frames, 20 * 44100) << path;
    }
}

struct Wav {
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

bool ReadWav(const fs::path& path, Wav& wav) {
    std::string b = ReadFile(path);
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return false;
    auto u16 = [&](size_t at) { return static_cast<int>(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); };
    auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | u16(at + 2) << 16); };
    if (b.compare(12, 4, "fmt ") != 0 || u16(20) != 1 || b.compare(36, 4, "data") != 0) return false;
    wav.channels = u16(22);
    wav.rate = static_cast<int>(u32(24));
    wav.bits = u16(34);
    uint32_t bytes = u32(40);
    if (bytes + 44 > b.size()) return false;
    wav.samples.resize(bytes / 2);
    for (size_t i = 0; i < wav.samples.size(); ++i) wav.samples[i] = static_cast<int16_t>(u16(44 + 2 * i));
    return true;
}

TEST(ContentSongs, EveryOneShotSoundIsShortStereoPcm) {
    REQUIRE_CONTENT();
    std::vector<std::string> names = {"btn1",      "btn2",    "btn3",   "error",   "gold",
                                      "overWin",   "getgold", "4-1",    "1-0",     "orehappy",
                                      "oreslider", "oretap",  "getore", "getequip"};
    for (int i = 1; i <= 8; ++i) names.push_back("Equip/choose0" + std::to_string(i));
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        Wav wav;
        ASSERT_TRUE(ReadWav(GenDir() / "assets/Audio" / (name + ".wav"), wav));
        EXPECT_EQ(wav.channels, 2);
        EXPECT_EQ(wav.rate, 44100);
        EXPECT_EQ(wav.bits, 16);
        const double seconds = static_cast<double>(wav.samples.size()) / 2 / 44100;
        EXPECT_GT(seconds, 0.1);
        EXPECT_LT(seconds, 2.0);
        int peak = 0;
        for (int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000);  // not silent; the levels are checked by loudness
        EXPECT_LT(std::abs(wav.samples[wav.samples.size() - 1]), 200);  // ends without a click
    }
}

// Onset of chart blocks in the decoded MP3. The synth is deterministic, so an excerpt of the
// score rendered with and without the notes that start at the block's sample differs first
// exactly where those notes begin: that is the note's onset in the rendered audio. The
// decoded MP3 is then aligned to the excerpt by cross-correlation; a gapless decoder gives a
// lag of 0. Onset in the MP3 = onset in the rendering + lag, compared with the chart time.
struct OnsetResult {
    int64_t chartSample = 0;
    int64_t renderOnset = 0;
    int64_t lag = 0;
};

OnsetResult MeasureOnset(const music::Score& score, const music::Timeline& timeline,
                         const std::vector<float>& mp3, double chartSeconds) {
    OnsetResult r;
    r.chartSample = std::llround(chartSeconds * 44100.0);
    music::RenderRange with;
    with.from = std::max<int64_t>(0, r.chartSample - 2 * 44100);
    with.to = r.chartSample + 16384;
    music::RenderRange without = with;
    without.skipOnset = r.chartSample;
    std::vector<float> a, b;
    std::string error;
    EXPECT_TRUE(music::RenderTimeline(score, timeline, CADENCE_SOUNDFONT, with, a, error)) << error;
    EXPECT_TRUE(music::RenderTimeline(score, timeline, CADENCE_SOUNDFONT, without, b, error)) << error;
    const int64_t from = with.from / music::kSynthBlock * music::kSynthBlock;
    r.renderOnset = -1;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (std::fabs(a[i] - b[i]) > 1e-5f) {
            r.renderOnset = from + static_cast<int64_t>(i / 2);
            break;
        }
    }
    // Mono excerpt against the mono MP3 over a window around the block.
    const int64_t w0 = r.chartSample - 2048, w1 = r.chartSample + 8192;
    const int64_t maxLag = 2048;
    double best = -2;
    for (int64_t lag = -maxLag; lag <= maxLag; ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (int64_t t = w0; t < w1; ++t) {
            int64_t m = t + lag;
            if (m < 0 || static_cast<size_t>(m * 2 + 1) >= mp3.size()) continue;
            double x = a[(t - from) * 2] + a[(t - from) * 2 + 1];
            double y = mp3[m * 2] + mp3[m * 2 + 1];
            xy += x * y;
            xx += x * x;
            yy += y * y;
        }
        double c = xy / std::sqrt(xx * yy + 1e-30);
        if (c > best) {
            best = c;
            r.lag = lag;
        }
    }
    EXPECT_GT(best, 0.9) << "the MP3 does not match the rendering near " << chartSeconds << " s";
    return r;
}

TEST(ContentSongs, BlocksSoundWithinOneMillisecondInTheDecodedMp3) {
    REQUIRE_CONTENT();
    // The tutorial song, a slow one, a fast one, the slowest (swung, so half its blocks fall
    // off the straight grid) and the fastest; five blocks spread over each.
    for (const auto& song : {Songs()[1], Songs()[10], Songs()[13], Songs()[16], Songs()[18]}) {
        SCOPED_TRACE(song.id);
        Chart chart = LoadChart(song.id);
        music::Score score;
        music::Timeline timeline;
        std::string error;
        ASSERT_TRUE(music::ParseScore(ReadFile(content_test::ScorePath(song.id)), score, error)) << error;
        ASSERT_TRUE(music::BuildTimeline(score, timeline, error)) << error;
        std::vector<float> mp3;
        ASSERT_TRUE(content_test::DecodeMp3(Mp3Path(song).string(), mp3));
        std::vector<double> blocks;
        for (const auto& e : chart.entries) {
            if (e.kind == EntryKind::Block) blocks.push_back(e.start);
        }
        ASSERT_GE(blocks.size(), 10u);
        for (int k = 0; k < 5; ++k) {
            const double at = blocks[(blocks.size() - 1) * k / 4];
            OnsetResult r = MeasureOnset(score, timeline, mp3, at);
            const double renderMs = (r.renderOnset - r.chartSample) * 1000.0 / 44100.0;
            const double mp3Ms = (r.renderOnset + r.lag - r.chartSample) * 1000.0 / 44100.0;
            std::printf(
                "song %d block at %8.3f s: onset in rendering %+.3f ms, MP3 lag %lld "
                "samples, onset in MP3 %+.3f ms\n",
                song.id, at, renderMs, static_cast<long long>(r.lag), mp3Ms);
            ASSERT_GE(r.renderOnset, 0) << "no note starts at " << at << " s";
            EXPECT_GE(renderMs, 0.0);
            EXPECT_LE(std::fabs(renderMs), 1.0);
            EXPECT_LE(std::fabs(mp3Ms), 1.0);
        }
    }
}

}  // namespace
