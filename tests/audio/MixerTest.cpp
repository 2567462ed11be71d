/*
 * Drives the mixer without a sound card: each test sets up voices, asks for a number of frames and
 * reads the floats that come back. Constant clips make levels easy to add up, and ramp clips,
 * whose sample value is the frame number, show which clip frame was played. Every call to Mix also
 * moves the device's frame count on, and heard positions are asked for in that count. Finished
 * voices stay in the mixer until Reap, so the tests on voice counts mix first and reap after.
 */
#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioStream.h"
#include "platform/audio/ClipDecoder.h"
#include "tests/audio/AudioTestSupport.h"

namespace {

using audio_test::ConstantClip;
using audio_test::RampClip;
using platform::Mixer;

// Returns interleaved stereo: frame f has its left sample at 2f and its right at 2f + 1. Each call
// continues where the last one stopped.
std::vector<float> MixFrames(Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(Mixer, VolumesScaleEachChannelAndVoicesSum) {
    Mixer mixer;
    auto a = mixer.CreateVoice();
    mixer.SetClip(a, ConstantClip(1000, 16384, 16384));  // 0.5 on both channels
    mixer.SetVolume(a, 0.5f, 1.0f);
    mixer.Play(a);
    auto b = mixer.CreateVoice();
    mixer.SetClip(b, ConstantClip(1000, 8192, -8192));  // 0.25, −0.25
    mixer.Play(b);
    auto out = MixFrames(mixer, 10);
    // Left is 0.5 × 0.5 + 0.25 = 0.5 and right is 0.5 × 1.0 − 0.25 = 0.25. The second voice never
    // had its volume set, so this also relies on full volume as the default.
    EXPECT_FLOAT_EQ(out[0], 0.25f + 0.25f);
    EXPECT_FLOAT_EQ(out[1], 0.5f - 0.25f);

    // A mono clip feeds both channels.
    Mixer mono;
    auto m = mono.CreateVoice();
    auto clip = ConstantClip(10, 16384, 16384);
    // The same 20 samples now count as 20 mono frames. Indices 6 and 7 below are the left and
    // right of output frame 3.
    clip->channels = 1;
    mono.SetClip(m, clip);
    mono.Play(m);
    out = MixFrames(mono, 4);
    EXPECT_FLOAT_EQ(out[6], 0.5f);
    EXPECT_FLOAT_EQ(out[7], 0.5f);
}

TEST(Mixer, LoudSumsAreClampedNotWrapped) {
    Mixer mixer;
    for (int i = 0; i < 3; ++i) {
        auto v = mixer.CreateVoice();
        // Each voice gives about 0.92, so three sum to about 2.75, far past full scale on both
        // sides.
        mixer.SetClip(v, ConstantClip(100, 30000, -30000));
        mixer.Play(v);
    }
    auto out = MixFrames(mixer, 4);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[1], -1.0f);
}

TEST(Mixer, OverlappingOneShotsEachPlayTheirWholeClipOnce) {
    Mixer mixer;
    mixer.PlayOneShot(ConstantClip(100, 8192, 8192), 1.0f);
    // Leaves 40 frames of the first shot, which therefore overlap frames 0 to 39 of the next mix;
    // the second shot ends at frame 99.
    MixFrames(mixer, 60);
    mixer.PlayOneShot(ConstantClip(100, 8192, 8192), 1.0f);
    auto out = MixFrames(mixer, 110);
    EXPECT_FLOAT_EQ(out[2 * 0], 0.5f);    // both sound
    EXPECT_FLOAT_EQ(out[2 * 39], 0.5f);   // the first one's last frame
    EXPECT_FLOAT_EQ(out[2 * 40], 0.25f);  // the second alone
    EXPECT_FLOAT_EQ(out[2 * 99], 0.25f);  // the second one's last frame
    EXPECT_FLOAT_EQ(out[2 * 100], 0.0f);  // both done
    EXPECT_EQ(mixer.OneShotCount(), 0u);
    EXPECT_EQ(mixer.VoiceCount(), 2u);  // finished voices wait for the frame thread
    mixer.Reap();
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST(Mixer, TooManyOneShotsCutTheOldest) {
    Mixer mixer;
    std::vector<platform::VoiceId> ids;
    // One more than the cap, with no mixing in between: the cut has to show in the counts and in
    // IsPlaying before the device has run at all.
    for (size_t i = 0; i < Mixer::kMaxOneShots + 1; ++i)
        ids.push_back(mixer.PlayOneShot(ConstantClip(1000, 100, 100), 1.0f));
    EXPECT_EQ(mixer.OneShotCount(), Mixer::kMaxOneShots);
    EXPECT_FALSE(mixer.IsPlaying(ids.front()));
    EXPECT_TRUE(mixer.IsPlaying(ids.back()));
    // Once the device has taken the cut, the cut voice stays over and goes with the next reap.
    MixFrames(mixer, 10);
    EXPECT_EQ(mixer.OneShotCount(), Mixer::kMaxOneShots);
    EXPECT_FALSE(mixer.IsPlaying(ids.front()));
    mixer.Reap();
    EXPECT_EQ(mixer.VoiceCount(), Mixer::kMaxOneShots);
    // However many more come, the cap holds and no cut voice is left behind.
    for (int i = 0; i < 100; ++i) {
        mixer.PlayOneShot(ConstantClip(1000, 100, 100), 1.0f);
        // Even a single mixed frame lets the device take the cut, after which Reap can remove the
        // voice.
        MixFrames(mixer, 1);
        mixer.Reap();
    }
    EXPECT_EQ(mixer.OneShotCount(), Mixer::kMaxOneShots);
    EXPECT_EQ(mixer.VoiceCount(), Mixer::kMaxOneShots);
}

TEST(Mixer, LoopingVoiceWrapsAndOneTimeVoiceStops) {
    Mixer mixer;
    auto loop = mixer.CreateVoice();
    mixer.SetClip(loop, RampClip(100));
    mixer.SetLoop(loop, true);
    // The looping voice sounds only on the left and the other only on the right, so one mix shows
    // both separately.
    mixer.SetVolume(loop, 1.0f, 0.0f);
    mixer.Play(loop);
    auto once = mixer.CreateVoice();
    mixer.SetClip(once, RampClip(100));
    mixer.SetVolume(once, 0.0f, 1.0f);
    mixer.Play(once);
    // 250 frames over a 100-frame clip wrap twice: output frame 249 is clip frame 49, and the next
    // to be mixed is 50. Device frame 240 is heard as 240 − 200 = 40.
    auto out = MixFrames(mixer, 250);
    const float unit = 1.0f / 32768.0f;
    EXPECT_FLOAT_EQ(out[2 * 99], 99 * unit);
    EXPECT_FLOAT_EQ(out[2 * 100], 0.0f);  // wrapped to the start
    EXPECT_FLOAT_EQ(out[2 * 249], 49 * unit);
    EXPECT_FLOAT_EQ(out[2 * 99 + 1], 99 * unit);
    EXPECT_FLOAT_EQ(out[2 * 150 + 1], 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(loop));
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_EQ(mixer.MixedFrame(loop), 50);
    EXPECT_DOUBLE_EQ(mixer.HeardFrame(loop, 240.0), 40.0);
}

TEST(Mixer, HeardPositionFollowsTheDeviceFramesThroughAPause) {
    Mixer mixer;
    auto v = mixer.CreateVoice();
    mixer.SetClip(v, RampClip(10000));
    MixFrames(mixer, 100);  // the device ran before the song began
    mixer.Play(v);
    MixFrames(mixer, 300);
    mixer.Pause(v);
    MixFrames(mixer, 200);
    mixer.Play(v);
    MixFrames(mixer, 100);
    // The device frames run as follows: 0 to 100 before the song, 100 to 400 playing clip frames 0
    // to 300, 400 to 600 paused, 600 to 700 playing 300 to 400. So 250.5 gives 150.5 and 650 gives
    // 300 + 50. The questions come after all the mixing, so the mixer has to remember earlier
    // starts and pauses.
    EXPECT_DOUBLE_EQ(mixer.HeardFrame(v, 50.0), 0.0);     // before it started
    EXPECT_DOUBLE_EQ(mixer.HeardFrame(v, 250.5), 150.5);  // playing
    EXPECT_DOUBLE_EQ(mixer.HeardFrame(v, 550.0), 300.0);  // paused: stays where it stopped
    EXPECT_DOUBLE_EQ(mixer.HeardFrame(v, 650.0), 350.0);  // resumed from there
    EXPECT_EQ(mixer.MixedFrame(v), 400);
}

TEST(Mixer, ClipsAtOtherRatesAreResampled) {
    Mixer mixer;
    auto v = mixer.CreateVoice();
    mixer.SetClip(v, ConstantClip(100, 16384, 16384, 22050));
    mixer.Play(v);
    // 100 frames at 22050 Hz fill 200 output frames at 44100 Hz, so 199 is the last that sounds.
    // Heard positions stay in the clip's own frames: device frame 100 is clip frame 50.
    auto out = MixFrames(mixer, 250);
    EXPECT_FLOAT_EQ(out[2 * 199], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * 200], 0.0f);
    EXPECT_DOUBLE_EQ(mixer.HeardFrame(v, 100.0), 50.0);
}

}  // namespace

// Menu music loops from its stream: after the last frame comes the first, with no gap and no
// sample lost, as when the clip is decoded whole; without the loop the voice ends.
TEST(Mixer, LoopingStreamGoesOnFromItsStartWithoutAGap) {
    std::string error;
    auto whole = platform::DecodeMp3(audio_test::ClickTrack(), &error);
    ASSERT_NE(whole, nullptr) << error;
    const auto frames = static_cast<int64_t>(whole->Frames());
    // The comparison below steps through the samples two at a time, which is right only for
    // stereo.
    ASSERT_EQ(whole->channels, 2);
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        auto stream = std::make_shared<platform::AudioStream>(audio_test::ClickTrack());
        stream->Open();
        ASSERT_EQ(stream->Status(), platform::AudioStream::State::Ready) << stream->Error();
        ASSERT_EQ(stream->Frames(), frames);
        stream->SetLoop(loop);
        Mixer mixer;
        mixer.SetDecodeInline(true);
        auto voice = mixer.CreateVoice();
        mixer.SetStream(voice, stream);
        mixer.Play(voice);
        // Three seconds beyond the end put the seam inside the mixed buffer: output frame `frames`
        // must equal clip frame 0 when looping and be silent otherwise.
        const int64_t total = frames + 3 * 44100;
        auto out = MixFrames(mixer, static_cast<int>(total));
        int64_t wrong = 0, firstWrong = -1;
        for (int64_t i = 0; i < total; ++i) {
            const bool sounds = loop || i < frames;
            const size_t at = static_cast<size_t>(i % frames) * 2;
            const float want = sounds ? whole->samples[at] / 32768.0f : 0.0f;
            // Only the left channel is compared. The tolerance is well below one 16-bit step
            // (about 3e-5), so a sample off by a single step is counted.
            if (std::abs(out[static_cast<size_t>(i) * 2] - want) > 1e-6f) {
                if (firstWrong < 0) firstWrong = i;
                ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "first at frame " << firstWrong << " of a " << frames << "-frame track";
        EXPECT_EQ(mixer.IsPlaying(voice), loop);
        EXPECT_EQ(mixer.Underruns(), 0u);
    }
}
