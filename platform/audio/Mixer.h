#pragma once
// The software mixer behind every sound: voices playing clips into one interleaved stereo
// float stream at 44100 Hz. The frame thread controls voices; the device thread (or, headless,
// the frame loop) pulls mixed frames. Each voice remembers which of its clip frames went out
// at which device frame, so a position can be given for the frame being heard, not the one
// being mixed.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;

using VoiceId = uint32_t;  // 0 is no voice

class Mixer {
  public:
    // A new idle voice without a clip.
    VoiceId CreateVoice();
    void ReleaseVoice(VoiceId id);
    bool HasVoice(VoiceId id) const;

    // Sets the clip and rewinds to its start; the voice stops.
    void SetClip(VoiceId id, std::shared_ptr<const AudioClip> clip);
    void Play(VoiceId id);
    void Pause(VoiceId id);
    // Pauses and rewinds.
    void Stop(VoiceId id);
    void SetLoop(VoiceId id, bool loop);
    void SetVolume(VoiceId id, float left, float right);
    // Jumps to a clip frame; positions heard before the jump are forgotten.
    void Seek(VoiceId id, int64_t clipFrame);
    bool IsPlaying(VoiceId id) const;
    // The next clip frame the voice will mix.
    int64_t MixedFrame(VoiceId id) const;
    // The clip frame (fractional) that is heard while the device plays `deviceFrame`.
    double HeardFrame(VoiceId id, double deviceFrame) const;

    // Plays a clip once on its own voice, which goes away when the clip ends. Overlaps
    // whatever else plays; the oldest one-shot is cut when too many are sounding.
    VoiceId PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume);
    size_t OneShotCount() const;
    size_t VoiceCount() const;
    // Drops finished one-shots (their clips are freed here, not on the device thread).
    void Reap();

    // Mixes the next `frames` frames into `out` (interleaved stereo) and advances the device
    // frame counter. Called by the device.
    void Mix(float* out, int frames);
    // Frames mixed since the mixer was made.
    int64_t DeviceFrames() const;

    static constexpr size_t kMaxOneShots = 24;

  private:
    struct Segment {
        int64_t device = 0;  // first device frame of the run
        int64_t count = 0;   // device frames in the run
        double clip = 0.0;   // clip frame at its start
        double step = 1.0;   // clip frames per device frame
    };
    static constexpr size_t kSegments = 64;

    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double pos = 0.0;  // next clip frame to mix
        float left = 1.0f;
        float right = 1.0f;
        bool playing = false;
        bool loop = false;
        bool oneShot = false;
        bool finished = false;
        uint64_t started = 0;  // one-shot order
        std::array<Segment, kSegments> segments{};
        size_t segmentCount = 0;
        size_t segmentHead = 0;  // index of the newest
        double restFrame = 0.0;  // heard position before any segment

        void ClearSegments() {
            segmentCount = 0;
            restFrame = pos;
        }
        void AddSegment(const Segment& s);
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void MixVoice(Voice& v, float* out, int frames);

    mutable std::mutex mutex_;
    std::map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 1;
    uint64_t oneShotOrder_ = 0;
    int64_t deviceFrames_ = 0;
};

}  // namespace platform
