#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioDriver.h"
#include "platform/audio/MusicPlayer.h"
#include "tests/audio/AudioTestSupport.h"

namespace {

// A sound card that is not there.
class MissingCard final : public platform::AudioDriver {
  public:
    const char* Name() const override { return "missing"; }
    bool Open(platform::Mixer&, std::string* error) override {
        *error = "no such device";
        return false;
    }
    void Close() override {}
    double HeardFrame() override { return 0.0; }
};

class AudioOutput : public audio_test::AudioGame {};

// Without a sound card the silent output takes over: the song's clock runs with the frames,
// unheard, and the failure is logged with its reason.
TEST_F(AudioOutput, NoSoundCardFallsBackToTheSilentFrameClock) {
    testing_support::LogCapture log;
    platform::InitAudio(std::make_unique<MissingCard>());
    EXPECT_STREQ(platform::AudioDriverName(), "silent");
    EXPECT_TRUE(platform::AudioHeadless());
    EXPECT_TRUE(log.Contains("no such device"));
    bool tapped = false;
    platform::SetHeadlessAudioTap([&](const float*, int) { tapped = true; });
    CacheSong(2230);
    bool ready = false;
    const int handle = platform::LoadMusic(
        "mp3/2230.mp3", platform::MusicRoot::Data, [&](int) { ready = true; }, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return ready; }));
    platform::PlayMusic(handle);
    game->Frames(60);
    EXPECT_NEAR(platform::MusicPositionMs(handle), 1000, 20);
    EXPECT_FALSE(tapped) << "the silent output is not the headless one";
}

}  // namespace
