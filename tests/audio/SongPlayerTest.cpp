#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "gameplay/GameLogic.h"
#include "music/NativeAudioMgr.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/MusicPlayer.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/BuildPaths.h"

namespace {

using audio_test::AudioGame;

class SongPlayer : public AudioGame {
  protected:
    // Loads a cached song through the game's song player and waits until it is ready.
    int LoadCached(int songId) {
        CacheSong(songId);
        int loaded = -1;
        NativeAudioMgr::Instance()->LoadAAudio(songId, [&](int id) { loaded = id; });
        EXPECT_TRUE(FramesUntil([&] { return loaded != -1; }));
        return loaded;
    }
    NativeAudioMgr& player() { return *NativeAudioMgr::Instance(); }
};

// The click track has a click every 500 ms from 250 ms. Every frame the run clock must agree
// with the samples handed to the device, and where a click is heard the clock must show the
// click's time in the song.
TEST_F(SongPlayer, RunClockFollowsTheHeardSamplesOverTheWholeSong) {
    ASSERT_EQ(LoadCached(2210), 2210);
    auto& mixer = platform::AudioMixer();
    std::vector<int64_t> onsets;  // device frames where clicks begin
    int64_t quietSince = 0;
    platform::SetHeadlessAudioTap([&](const float* s, int frames) {
        const int64_t first = mixer.DeviceFrames() - frames;
        for (int i = 0; i < frames; ++i) {
            if (std::abs(s[2 * i]) < 0.2f) continue;
            if (first + i - quietSince > 4410) onsets.push_back(first + i);
            quietSince = first + i;
        }
    });
    player().Play();
    EXPECT_NEAR(player().ClipLength, 12000, 2);     // encoder delay and padding dropped
    std::vector<std::pair<int64_t, int>> readings;  // device frames heard, clock
    std::mt19937 random(3);
    std::uniform_real_distribution<double> frameMs(8.0, 34.0);
    int last = 0;
    while (platform::MusicPlaying(player().MusicID())) {
        game->FrameOf(frameMs(random));
        int now = player().getCurrentPosition();
        ASSERT_GE(now, last);
        double samples = static_cast<double>(mixer.MixedFrame(platform::MusicVoice(player().MusicID())));
        ASSERT_NEAR(now, samples * 1000.0 / 44100.0, 2.0)
            << mixer.DeviceFrames() << " " << platform::HeardDeviceFrame() << " "
            << mixer.HeardFrame(platform::MusicVoice(player().MusicID()), platform::HeardDeviceFrame()) << " "
            << platform::AudioHeadless();
        readings.emplace_back(mixer.DeviceFrames(), now);
        last = now;
        ASSERT_LT(readings.size(), 5000u);
    }
    EXPECT_NEAR(last, player().ClipLength, 1);
    ASSERT_EQ(onsets.size(), 24u);
    for (size_t k = 0; k < onsets.size(); ++k) {
        auto after = std::lower_bound(readings.begin(), readings.end(), std::make_pair(onsets[k], 0));
        ASSERT_NE(after, readings.begin());
        auto before = std::prev(after);
        double clock = before->second + static_cast<double>(onsets[k] - before->first) * 1000.0 / 44100.0;
        EXPECT_NEAR(clock, 250.0 + 500.0 * k, 2.0) << "click " << k;
    }
}

// The generated built-in song, when the content has been built: the clock runs the whole
// song at the frame rate and ends on the song's length.
TEST_F(SongPlayer, BuiltInSongRunsItsClockToTheEnd) {
    const auto song = std::filesystem::path(CADENCE_GEN_DIR) / "content" / "mp3" / "2253.mp3";
    if (!std::filesystem::exists(song)) GTEST_SKIP() << "content not built: " << song;
    std::filesystem::create_directories(content.Path() / "mp3");
    std::filesystem::copy_file(song, content.Path() / "mp3" / "2253.mp3");
    int loaded = -1;
    player().LoadAAudio(2253, [&](int id) { loaded = id; });
    ASSERT_TRUE(FramesUntil([&] { return loaded != -1; }));
    EXPECT_EQ(loaded, 2253);
    player().Play();
    ASSERT_GT(player().ClipLength, 30000);
    auto& mixer = platform::AudioMixer();
    const auto voice = platform::MusicVoice(player().MusicID());
    int last = 0;
    int frames = 0;
    while (platform::MusicPlaying(player().MusicID()) && frames < 60 * 600) {
        game->Frames(1);
        ++frames;
        const int now = player().getCurrentPosition();
        ASSERT_GE(now, last);
        ASSERT_NEAR(now, mixer.MixedFrame(voice) * 1000.0 / 44100.0, 2.0);
        last = now;
    }
    EXPECT_NEAR(last, player().ClipLength, 1);
    EXPECT_NEAR(frames * 1000.0 / 60.0, player().ClipLength, 17.0);
}

TEST_F(SongPlayer, PauseHoldsTheClockAndContinueResumesFromThere) {
    ASSERT_EQ(LoadCached(2211), 2211);
    auto* logic = GameLogic::Instance();
    logic->GameStart();
    player().Play();
    game->Frames(60);
    const int before = player().getCurrentPosition();
    EXPECT_NEAR(before, 1000, 20);
    logic->GamePause();
    game->Frames(90);
    EXPECT_EQ(player().getCurrentPosition(), before);
    logic->GameContinue();
    EXPECT_EQ(logic->State(), GameState::BlockRun);
    game->Frames(30);
    EXPECT_NEAR(player().getCurrentPosition(), before + 500, 20);
}

TEST_F(SongPlayer, LoadingASongAgainReleasesItsPreviousHandle) {
    ASSERT_EQ(LoadCached(2212), 2212);
    const int first = player().MusicID();
    const size_t handles = platform::MusicHandleCount();
    ASSERT_EQ(LoadCached(2212), 2212);
    const int second = player().MusicID();
    EXPECT_NE(first, second);
    EXPECT_FALSE(platform::MusicLoaded(first));
    EXPECT_TRUE(platform::MusicLoaded(second));
    EXPECT_EQ(platform::MusicHandleCount(), handles);
    EXPECT_EQ(player().Dic.at(2212), second);
    EXPECT_EQ(player()._musicID, second);

    // Asked again while the first load is still decoding: only the last one calls back.
    std::vector<int> ready;
    player().LoadAAudio(2212, [&](int id) { ready.push_back(id); });
    player().LoadAAudio(2212, [&](int id) { ready.push_back(id); });
    EXPECT_TRUE(FramesUntil([&] { return !ready.empty(); }));
    game->Frames(30);
    EXPECT_EQ(ready, std::vector<int>{2212});
    EXPECT_EQ(platform::MusicHandleCount(), handles);
}

TEST_F(SongPlayer, AudioEndReleasesOnceAndTheSongFallsSilent) {
    ASSERT_EQ(LoadCached(2213), 2213);
    player().Play();
    game->Frames(10);
    const int handle = player().MusicID();
    const size_t handles = platform::MusicHandleCount();
    player().AudioEnd();
    EXPECT_FALSE(platform::MusicLoaded(handle));
    EXPECT_EQ(platform::MusicHandleCount(), handles - 1);
    EXPECT_EQ(player().Dic.count(2213), 0u);
    player().AudioEnd();
    EXPECT_EQ(platform::MusicHandleCount(), handles - 1);
    EXPECT_EQ(player().getCurrentPosition(), 0);
}

TEST_F(SongPlayer, FadeReachesSilenceInAboutOneSecondThenLeavesTheVolumeAlone) {
    ASSERT_EQ(LoadCached(2214), 2214);
    player().Play();
    game->Frames(5);
    player().SlowStop();
    game->Frames(30);
    EXPECT_NEAR(player().nowVolume, 0.5f, 0.03f);
    EXPECT_TRUE(player()._SlowStop);
    game->Frames(31);
    EXPECT_EQ(player().nowVolume, 0.0f);
    EXPECT_FALSE(player()._SlowStop);
    float loudest = 0.0f;
    platform::SetHeadlessAudioTap([&](const float* s, int frames) {
        for (int i = 0; i < frames * 2; ++i) loudest = std::max(loudest, std::abs(s[i]));
    });
    game->Frames(60);  // a full second, clicks included
    EXPECT_EQ(loudest, 0.0f);
    EXPECT_TRUE(platform::MusicPlaying(player().MusicID()));

    // A new song starts at full volume, with no fade left over.
    player().SlowStop();
    ASSERT_EQ(LoadCached(2215), 2215);
    EXPECT_EQ(player().nowVolume, 1.0f);
    EXPECT_FALSE(player()._SlowStop);
}

TEST_F(SongPlayer, CorruptCachedSongIsLoggedDeletedAndNeverReported) {
    auto file = game->DataFolder() / "mp3" / "2216.mp3";
    std::filesystem::create_directories(file.parent_path());
    {
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < 2000; ++i) out << "not an mpeg stream ";
    }
    testing_support::LogCapture log;
    bool called = false;
    player().LoadAAudio(2216, [&](int) { called = true; });
    EXPECT_TRUE(FramesUntil([&] { return !std::filesystem::exists(file); }));
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains(file.string())) << "the failure names the file";
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(player().Dic.count(2216), 0u);
    player().Play();  // nothing to play; must not fail
    EXPECT_EQ(player().getCurrentPosition(), 0);
}

TEST_F(SongPlayer, PlayerRefusesPathsOutsideItsFolders) {
    std::string error;
    int failed = 0;
    for (const char* path : {"../escape.mp3", "mp3/../../x.mp3", "/etc/passwd/../../etc/shadow"}) {
        platform::LoadMusic(
            path, platform::MusicRoot::Data, [](int) { FAIL(); },
            [&](int, const std::string& e) {
                ++failed;
                error = e;
            });
    }
    EXPECT_EQ(failed, 0);  // never inside the call
    game->Frames(2);
    EXPECT_EQ(failed, 3);
    EXPECT_NE(error.find("refused"), std::string::npos);
}

}  // namespace

namespace {

using audio_test::AudioGame;

class SongClockInRun : public AudioGame {
  protected:
    int LoadCached(int songId) {
        CacheSong(songId);
        int loaded = -1;
        NativeAudioMgr::Instance()->LoadAAudio(songId, [&](int id) { loaded = id; });
        EXPECT_TRUE(FramesUntil([&] { return loaded != -1; }));
        return loaded;
    }
    NativeAudioMgr& player() { return *NativeAudioMgr::Instance(); }

    // Plays on from where the song stands and returns the clock's reading at the first click
    // heard, interpolated to the device frame where the click begins.
    double ClockAtNextClick() {
        auto& mixer = platform::AudioMixer();
        int64_t onset = -1;
        int64_t quietSince = mixer.DeviceFrames();
        platform::SetHeadlessAudioTap([&](const float* s, int frames) {
            const int64_t first = mixer.DeviceFrames() - frames;
            for (int i = 0; i < frames && onset < 0; ++i) {
                if (std::abs(s[2 * static_cast<size_t>(i)]) < 0.2f) continue;
                if (first + i - quietSince > 2205) onset = first + i;
                quietSince = first + i;
            }
        });
        player().Play();
        int64_t beforeFrame = mixer.DeviceFrames();
        int beforeClock = player().getCurrentPosition();
        for (int i = 0; i < 120 && onset < 0; ++i) {
            beforeFrame = mixer.DeviceFrames();
            beforeClock = player().getCurrentPosition();
            game->Frames(1);
        }
        platform::SetHeadlessAudioTap(nullptr);
        if (onset < 0) return -1.0;
        return beforeClock + static_cast<double>(onset - beforeFrame) * 1000.0 / 44100.0;
    }
};

// A song that played to its end and is played again (a replay from the results, a revive,
// the next song of an endless chain on the same handle) starts its clock from the start.
TEST_F(SongClockInRun, ReplayAfterTheEndStartsTheClockAgain) {
    ASSERT_EQ(LoadCached(2220), 2220);
    player().Play();
    const int handle = player().MusicID();
    auto playToTheEnd = [&] {
        for (int i = 0; i < 60 * 14 && platform::MusicPlaying(handle); ++i) game->Frames(1);
        return !platform::MusicPlaying(handle);
    };
    ASSERT_TRUE(playToTheEnd());
    EXPECT_NEAR(player().getCurrentPosition(), 12000, 2);
    player().Play();
    game->Frames(30);
    EXPECT_NEAR(player().getCurrentPosition(), 500, 20);
    EXPECT_NEAR(platform::AudioMixer().MixedFrame(platform::MusicVoice(handle)) * 1000.0 / 44100.0, 500, 20);
    // and it plays through to the end once more
    ASSERT_TRUE(playToTheEnd());
    EXPECT_NEAR(player().getCurrentPosition(), 12000, 2);
}

// Seeking lands on the sound: the clicks after the jump are heard at their song times,
// forwards and backwards, on the streamed song.
TEST_F(SongClockInRun, SeeksLandOnTheClicksOfTheSong) {
    ASSERT_EQ(LoadCached(2221), 2221);
    const int handle = player().MusicID();
    struct Case {
        int seekMs;
        double clickMs;
    };
    for (const Case c : {Case{5100, 5250}, Case{1100, 1250}, Case{11100, 11250}, Case{0, 250}}) {
        player().Pause();
        platform::SeekMusic(handle, c.seekMs);
        EXPECT_EQ(player().getCurrentPosition(), c.seekMs) << "read in the frame of the seek";
        EXPECT_NEAR(ClockAtNextClick(), c.clickMs, 2.0) << "after a seek to " << c.seekMs;
    }
}

// The latency correction of cadence.cfg is taken off the heard position.
TEST_F(SongClockInRun, OffsetFromTheSettingsMovesTheClock) {
    std::ofstream(game->DataFolder() / "cadence.cfg") << "audio_offset_ms = 120\n";
    platform::InitAudio(platform::CreateFrameClockedAudioDriver());
    EXPECT_EQ(platform::MusicOffsetMs(), 120);
    ASSERT_EQ(LoadCached(2222), 2222);
    player().Play();
    game->Frames(60);
    EXPECT_NEAR(player().getCurrentPosition(), 1000 - 120, 20);
    platform::SetMusicOffsetMs(0);
    EXPECT_NEAR(player().getCurrentPosition(), 1000, 20);
}

// A 3-minute song plays from a ring of a few seconds, not from the whole decoded file.
TEST_F(SongClockInRun, LongSongIsStreamedInAFewMegabytes) {
    audio_test::WriteLongClickTrack(game->DataFolder() / "mp3" / "2223.mp3", 15);
    int loaded = -1;
    player().LoadAAudio(2223, [&](int id) { loaded = id; });
    ASSERT_TRUE(FramesUntil([&] { return loaded != -1; }));
    player().Play();
    EXPECT_NEAR(player().ClipLength, 180600, 100);  // each copy keeps its encoder delay
    game->Frames(120);
    EXPECT_NEAR(player().getCurrentPosition(), 2000, 20);
    const size_t bytes = platform::MusicMemoryBytes(player().MusicID());
    EXPECT_GT(bytes, 0u);
    EXPECT_LT(bytes, size_t{4} << 20);  // decoded whole it would be 30 MiB
    // Deep into the song the sound is still the song's own.
    platform::SeekMusic(player().MusicID(), 170000);
    game->Frames(60);
    EXPECT_NEAR(player().getCurrentPosition(), 171000, 20);
}

TEST_F(SongClockInRun, ReleasedWhileLoadingNeverCallsBack) {
    audio_test::WriteLongClickTrack(game->DataFolder() / "mp3" / "2224.mp3", 15);
    bool called = false;
    const size_t before = platform::MusicHandleCount();
    int handle = platform::LoadMusic(
        "mp3/2224.mp3", platform::MusicRoot::Data, [&](int) { called = true; },
        [&](int, const std::string&) { called = true; });
    platform::ReleaseMusic(handle);
    EXPECT_EQ(platform::MusicHandleCount(), before);
    game->Frames(30);
    EXPECT_FALSE(called);
}

}  // namespace
