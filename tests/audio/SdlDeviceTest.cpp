#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/backend/sdl/SdlAudioDriver.h"
#include "tests/audio/AudioTestSupport.h"

namespace {

// SDL's silent driver runs a real device thread with real callbacks.
TEST(SdlDevice, ClockRunsOnTheDeviceThreadAndNeverGoesBack) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::InitAudio(platform::sdl::CreateSdlAudioDriver());
    if (platform::AudioHeadless()) {
        platform::ShutdownAudio();
        GTEST_SKIP() << "no SDL audio driver here";
    }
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
    EXPECT_GT(last, 0.05);
    source.OnDestroy();
    platform::ShutdownAudio();
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
