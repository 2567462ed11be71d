// The songs share one loudness (EBU R128), the loops and one-shot sounds sit under them, and
// no true peak of the decoded audio passes -1 dBTP.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "tests/content_songs/Mp3Decode.h"
#include "tests/content_songs/SongFiles.h"
#include "tools/music/Loudness.h"
#include "tools/music/Score.h"
#include "tools/music/SongCatalog.h"

namespace {

using content_test::GenDir;

constexpr double kMaxTruePeakDb = -1.0;

// Decodes a file and measures it. The checks are EXPECT because gtest's ASSERT macros return
// without a value and cannot be used in a function that returns one; after a failure the test is
// already marked as failed and the figures come back as they stand.
music::LoudnessFigures MeasureMp3(const std::filesystem::path& path) {
    std::vector<float> stereo;
    music::LoudnessFigures figures;
    std::string error;
    EXPECT_TRUE(content_test::DecodeMp3(path.string(), stereo)) << path;
    EXPECT_TRUE(music::MeasureLoudness(stereo, false, true, figures, error)) << path << ": " << error;
    return figures;
}

TEST(Loudness, SongsShareOneLoudnessWithoutTruePeakOverloads) {
    REQUIRE_CONTENT();
    // The starting values lie at the far ends of the expected range, so the first song, at a level
    // between -100 and 0, replaces both.
    double quietest = 0, loudest = -100;
    for (const auto& song : content_test::Songs()) {
        SCOPED_TRACE(song.id);
        const music::LoudnessFigures f = MeasureMp3(content_test::Mp3Path(song));
        std::printf("song %d: %6.2f LUFS, true peak %5.2f dBTP\n", song.id, f.lufs, f.truePeakDb);
        EXPECT_NEAR(f.lufs, music::kSongLoudness, 0.5);
        EXPECT_LE(f.truePeakDb, kMaxTruePeakDb);
        quietest = std::min(quietest, f.lufs);
        loudest = std::max(loudest, f.lufs);
    }
    // Songs at opposite edges of the 0.5 tolerance, one above and one below the target, are just
    // 1.0 apart.
    EXPECT_LE(loudest - quietest, 1.0) << "songs differ by " << loudest - quietest << " LU";
}

TEST(Loudness, MenuAndOreMusicSitUnderTheSongs) {
    REQUIRE_CONTENT();
    for (int id : {0, 1}) {
        SCOPED_TRACE(id);
        const music::LoudnessFigures f = MeasureMp3(GenDir() / "content/mp3" / (std::to_string(id) + ".mp3"));
        std::printf("loop %d: %6.2f LUFS, true peak %5.2f dBTP\n", id, f.lufs, f.truePeakDb);
        EXPECT_NEAR(f.lufs, music::kLoopLoudness, 0.5);
        EXPECT_LE(f.truePeakDb, kMaxTruePeakDb);
        // Measured against the songs' target and not the loops' own, so moving the two constants
        // too close together fails here even when each loop meets its target.
        EXPECT_LE(f.lufs, music::kSongLoudness - 3.0);
    }
}

TEST(Loudness, OneShotSoundsSitUnderTheSongs) {
    REQUIRE_CONTENT();
    for (const auto& sound : music::SoundStyles()) {
        SCOPED_TRACE(sound.name);
        const std::string bytes = content_test::ReadFile(GenDir() / sound.path);
        // Must come before the subtraction below, which is unsigned and would wrap to a huge size
        // for a file shorter than its 44-byte header.
        ASSERT_GT(bytes.size(), 44u);
        std::vector<float> stereo((bytes.size() - 44) / 2);
        for (size_t i = 0; i < stereo.size(); ++i) {
            // The bytes go through uint8_t because a signed char would spread its sign over the
            // high byte when combined. Bytes 0x00 and 0x80 make 0x8000, which is -32768 as int16_t
            // and -1.0 after scaling.
            const auto lo = static_cast<uint8_t>(bytes[44 + 2 * i]);
            const auto hi = static_cast<uint8_t>(bytes[45 + 2 * i]);
            stereo[i] = static_cast<float>(static_cast<int16_t>(lo | hi << 8)) / 32768.0f;
        }
        music::LoudnessFigures f;
        std::string error;
        ASSERT_TRUE(music::MeasureLoudness(stereo, true, true, f, error)) << error;
        std::printf("sound %-16s %6.2f LUFS, true peak %5.2f dBTP\n", sound.name.c_str(), f.lufs,
                    f.truePeakDb);
        EXPECT_LE(f.truePeakDb, kMaxTruePeakDb);
        EXPECT_LE(f.lufs, music::kSoundLoudness + 0.5);
        // At the level, or a click that its peak holds under it.
        const bool atLevel = std::fabs(f.lufs - music::kSoundLoudness) <= 0.5;
        // A very short sound can reach the peak ceiling while its loudness is still low, and more
        // gain would push the peak over. Such a sound may be quieter than the target if its true
        // peak is no more than 0.5 dB below the ceiling; a quiet sound with peak to spare fails.
        const bool peakHeld = f.truePeakDb >= music::kTruePeakCeilingDb - 0.5;
        EXPECT_TRUE(atLevel || peakHeld) << f.lufs << " LUFS, " << f.truePeakDb << " dBTP";
    }
}

// A whole clip is weighed as one window: a steady 997 Hz tone at -20 dBFS in both channels is
// -20 LUFS (BS.1770's calibration), as the gated measure of a long song finds it too, and a
// clip shorter than a gating block counts its silence to the millisecond it is rounded to.
TEST(Loudness, AWholeClipIsMeasuredAsOneWindow) {
    struct Case {
        double seconds;
        double amplitude;
        double lufs;
    };
    const Case cases[] = {{3.0, 0.1, -20.0}, {0.25, 0.1, -20.0}, {1.6, 0.5, -6.02}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const auto frames = static_cast<size_t>(c.seconds * music::kSampleRate);
        std::vector<float> stereo(frames * 2);
        for (size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / music::kSampleRate;
            stereo[i * 2] = stereo[i * 2 + 1] =
                static_cast<float>(c.amplitude * std::sin(2 * std::numbers::pi * 997.0 * t));
        }
        music::LoudnessFigures whole, gated;
        std::string error;
        ASSERT_TRUE(music::MeasureLoudness(stereo, true, true, whole, error)) << error;
        EXPECT_NEAR(whole.lufs, c.lufs, 0.05);
        EXPECT_NEAR(whole.truePeakDb, 20.0 * std::log10(c.amplitude), 0.05);
        if (c.seconds >= 1.2) {
            ASSERT_TRUE(music::MeasureLoudness(stereo, false, false, gated, error)) << error;
            EXPECT_NEAR(whole.lufs, gated.lufs, 0.05);
        }
    }
}

}  // namespace
