/*
 * Exercises audio playback on a device thread that advances in real time, not in steps the test
 * controls. The fixture starts audio before each test and shuts it down afterwards. Each test
 * starts a sound, sleeps so that the device can move on, and then reads the time from the test
 * thread. The limits are loose because a sleep promises only a minimum.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/backend/sdl/SdlAudioDriver.h"
#include "platform/core/Clock.h"
#include "platform/store/Paths.h"
#include "tests/audio/AudioTestSupport.h"

namespace {

// SDL's silent driver runs a real device thread with real callbacks.
class SdlDevice : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL looks at this variable when its audio starts, so it must be set before InitAudio.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform::InitAudio(platform::sdl::CreateSdlAudioDriver());
        // Google Test still runs TearDown after a skip here, so the variable is cleared either
        // way.
        if (platform::AudioHeadless()) GTEST_SKIP() << "no SDL audio driver here";
    }
    void TearDown() override {
        platform::ShutdownAudio();
        unsetenv("SDL_AUDIODRIVER");
    }
};

TEST_F(SdlDevice, ClockRunsOnTheDeviceThreadAndNeverGoesBack) {
    EXPECT_STREQ(platform::AudioDriverName(), "sdl");
    EXPECT_GT(platform::AudioLatencyFrames(), 0);
    platform::AudioSource source;
    source.SetClip(audio_test::ConstantClip(44100 * 5, 1000, 1000));
    source.Play();
    double last = 0.0;
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        double t = source.Time();
        ASSERT_GE(t, last);
        last = t;
    }
    // Forty sleeps of at least 5 ms give 200 ms or more, so asking for 50 ms allows for a slow
    // device start.
    EXPECT_GT(last, 0.05);
    source.OnDestroy();
}

// The device moves on between two readings of one frame; the run sees one song time per
// frame, and the next frame's.
TEST_F(SdlDevice, EveryReaderInAFrameSeesTheSameSongTime) {
    testing_support::TempDir data;
    testing_support::TempDir content;
    platform::Folders folders;
    folders.data = data.Path();
    folders.content = content.Path();
    std::string error;
    ASSERT_TRUE(platform::InitFolders(folders, &error)) << error;
    std::filesystem::create_directories(data.Path() / "mp3");
    std::filesystem::copy_file(audio_test::ClickTrack(), data.Path() / "mp3" / "1.mp3");
    bool ready = false;
    const int handle = platform::LoadMusic(
        "mp3/1.mp3", platform::MusicRoot::Data, [&](int) { ready = true; }, nullptr);
    // Loads are polled up to 500 times, 2 ms apart, which gives the decoder at least a second.
    for (int i = 0; i < 500 && !ready; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        platform::PollMusicLoads();
    }
    ASSERT_TRUE(ready);
    platform::PlayMusic(handle);
    double game = platform::GameTime();
    auto nextFrame = [&] {
        game += 0.05;
        platform::AdvanceFrameClock(game);
    };
    nextFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int first = platform::MusicPositionMs(handle);
    EXPECT_GT(first, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(platform::MusicPositionMs(handle), first) << "read twice in one frame";
    nextFrame();
    // At least 60 ms of real time lies between the two samples; asking for 40 leaves room for a
    // device that advances in blocks.
    EXPECT_GE(platform::MusicPositionMs(handle), first + 40) << "the next frame";
    platform::ReleaseMusic(handle);
}

}  // namespace
