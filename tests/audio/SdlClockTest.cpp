// The song clock measured through SDL's own device thread (its dummy and disk drivers, whose
// callbacks come when the driver's timer says, not when the frames do): against the position
// the driver's own count of frames says is heard, frame by frame over six seconds of a song.
// A block drawn from the clock is off its beat by the same error.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/backend/sdl/SdlAudioDriver.h"
#include "platform/core/Clock.h"
#include "platform/store/Paths.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

class SdlClock : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", GetParam(), 1);
        setenv("SDL_DISKAUDIOFILE", (scratch.Path() / "disk.raw").c_str(), 1);
        platform::InitAudio(platform::sdl::CreateSdlAudioDriver());
        if (platform::AudioHeadless()) GTEST_SKIP() << "no SDL " << GetParam() << " audio driver here";
    }
    void TearDown() override {
        platform::ShutdownAudio();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    testing_support::TempDir scratch;
};

TEST_P(SdlClock, TheSongClockKeepsToTheHeardPositionFrameByFrame) {
    testing_support::TempDir content;
    platform::Folders folders;
    folders.data = scratch.Path();
    folders.content = content.Path();
    std::string error;
    ASSERT_TRUE(platform::InitFolders(folders, &error)) << error;
    std::filesystem::create_directories(scratch.Path() / "mp3");
    std::filesystem::copy_file(audio_test::ClickTrack(), scratch.Path() / "mp3" / "1.mp3");
    bool ready = false;
    const int handle = platform::LoadMusic(
        "mp3/1.mp3", platform::MusicRoot::Data, [&](int) { ready = true; }, nullptr);
    for (int i = 0; i < 1000 && !ready; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        platform::PollMusicLoads();
    }
    ASSERT_TRUE(ready);
    platform::PlayMusic(handle);

    // Frames of the game's length, on the wall clock as a window's are.
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    double game = platform::GameTime();
    std::vector<double> errors;
    for (int frame = 1; frame <= 360; ++frame) {
        std::this_thread::sleep_until(start + std::chrono::microseconds(16667LL * frame));
        game += 1.0 / 60.0;
        platform::AdvanceFrameClock(game);
        const int clock = platform::MusicPositionMs(handle);
        const double heard = platform::MusicHeardMs(handle);
        if (heard < 100.0) continue;  // the first buffers
        errors.push_back(static_cast<double>(clock) - heard);
    }
    platform::ReleaseMusic(handle);
    ASSERT_GT(errors.size(), 300u);
    std::vector<double> size(errors.size());
    std::transform(errors.begin(), errors.end(), size.begin(), [](double e) { return std::abs(e); });
    std::sort(size.begin(), size.end());
    const double median = size[size.size() / 2];
    const double p95 = size[size.size() * 95 / 100];
    const double p99 = size[size.size() * 99 / 100];
    // The clock reads whole ms and the driver's count moves by its buffers (11.6 ms): the
    // clock follows within a few ms, and within a frame but when a busy machine holds the
    // driver's thread back (its count then waits for the late callback).
    EXPECT_LE(median, 4.0);
    EXPECT_LE(p95, 1000.0 / 60.0);
    // A block at 26.7 units a second (120 bpm) drawn from the clock is this far off its beat.
    RecordProperty("median_ms", std::to_string(median));
    RecordProperty("p95_ms", std::to_string(p95));
    RecordProperty("p99_ms", std::to_string(p99));
    RecordProperty("worst_ms", std::to_string(size.back()));
    RecordProperty("worst_block_units", std::to_string(size.back() * 26.7 / 1000.0));
    std::printf(
        "%s: |clock - heard| median %.2f ms, 99th %.2f ms, worst %.2f ms (a 120 bpm block %.3f units)\n",
        GetParam(), median, p99, size.back(), size.back() * 26.7 / 1000.0);
}

INSTANTIATE_TEST_SUITE_P(Drivers, SdlClock, ::testing::Values("dummy", "disk"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
