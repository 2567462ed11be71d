#pragma once
// The software mixer behind every sound: voices playing clips or streamed songs into one
// interleaved stereo float stream at 44100 Hz. The frame thread controls voices; the device
// thread (or, headless, the frame loop) pulls mixed frames.
//
// The two sides never share a lock. Changes go to the mixing side as commands through a
// single-producer, single-consumer ring; the mixing side publishes each voice's state back
// through a per-voice sequence counter. The mixing side
// neither allocates nor frees: clips it may still read are freed on the frame thread once it
// has acknowledged their release. Each voice remembers which of its clip frames went out at
// which device frame, so a position can be given for the frame being heard, not the one being
// mixed.

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

class AudioStream;

constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;

using VoiceId = uint32_t;  // 0 is no voice

class Mixer {
  public:
    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // A new idle voice without a clip; 0 when all voices are taken.
    VoiceId CreateVoice();
    void ReleaseVoice(VoiceId id);
    bool HasVoice(VoiceId id) const;

    // Sets the clip (or the streamed song) and rewinds to its start; the voice stops.
    void SetClip(VoiceId id, std::shared_ptr<const AudioClip> clip);
    void SetStream(VoiceId id, std::shared_ptr<AudioStream> stream);
    // From where it stands; a voice that played to its end starts again.
    void Play(VoiceId id);
    void Pause(VoiceId id);
    // Pauses and rewinds.
    void Stop(VoiceId id);
    void SetLoop(VoiceId id, bool loop);
    void SetVolume(VoiceId id, float left, float right);
    // Jumps to a clip frame; positions heard before the jump are forgotten.
    void Seek(VoiceId id, int64_t clipFrame);
    bool IsPlaying(VoiceId id) const;
    // True once the voice played to its end (until it is played, stopped or sought again).
    bool Finished(VoiceId id) const;
    // The next clip frame the voice will mix.
    int64_t MixedFrame(VoiceId id) const;
    // The clip frame (fractional) that is heard while the device plays `deviceFrame`.
    double HeardFrame(VoiceId id, double deviceFrame) const;

    // Plays a clip once on its own voice, which goes away when the clip ends. Overlaps
    // whatever else plays; the oldest one-shot is cut when too many are sounding.
    VoiceId PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume);
    size_t OneShotCount() const;
    size_t VoiceCount() const;
    // Frame thread, every frame: drops finished one-shots, frees what the mixing side has let
    // go of and hands over changes that could not be handed over yet.
    void Reap();

    // Mixes the next `frames` frames into `out` (interleaved stereo) and advances the device
    // frame counter. Called by the device; never locks, allocates or frees.
    void Mix(float* out, int frames);
    // Frames mixed since the mixer was made.
    int64_t DeviceFrames() const { return deviceFrames_.load(std::memory_order_acquire); }
    // Set by an output that mixes on the frame thread faster than real time: a streamed song
    // that is not decoded in time is decoded there and then, instead of falling silent.
    void SetDecodeInline(bool decode) { decodeInline_.store(decode, std::memory_order_relaxed); }
    // Mixes in which a streamed song had no decoded audio ready.
    uint64_t Underruns() const { return underruns_.load(std::memory_order_relaxed); }

    static constexpr size_t kMaxOneShots = 24;
    static constexpr size_t kMaxVoices = 128;

  private:
    struct Segment {
        int64_t device = 0;  // first device frame of the run
        int64_t count = 0;   // device frames in the run
        double clip = 0.0;   // clip frame at its start
        double step = 1.0;   // clip frames per device frame
    };
    // A few device buffers back is all a reader ever asks about.
    static constexpr size_t kSegments = 16;

    enum class Op : uint8_t { Clip, Stream, Play, Pause, Stop, Seek, Loop, Volume, Release };
    struct Command {
        Op op = Op::Play;
        uint16_t slot = 0;
        uint32_t epoch = 0;
        bool flag = false;  // Loop: on; Pause: over for good (a one-shot cut by the cap)
        float left = 1.0f;
        float right = 1.0f;
        int64_t frame = 0;
        uint32_t generation = 0;
        const AudioClip* clip = nullptr;
        AudioStream* stream = nullptr;
    };
    static constexpr size_t kCommands = 4096;

    // Mixing side: owned by whoever calls Mix.
    struct Voice {
        const AudioClip* clip = nullptr;
        AudioStream* stream = nullptr;
        uint32_t generation = 0;  // of the stream's decoding the voice waits for
        double pos = 0.0;         // next clip frame to mix
        float left = 1.0f;
        float right = 1.0f;
        bool playing = false;
        bool loop = false;
        bool finished = false;
        uint32_t epoch = 0;
        std::array<Segment, kSegments> segments{};
        size_t segmentCount = 0;
        size_t segmentHead = 0;  // index of the newest
        double rest = 0.0;       // heard position before any segment
        bool dirty = false;      // to be published

        void ClearSegments() { segmentCount = 0; }
        void AddSegment(const Segment& s);
    };

    // What the mixing side last published about a voice, read by the frame thread.
    struct AtomicSegment {
        std::atomic<int64_t> device{0};
        std::atomic<int64_t> count{0};
        std::atomic<double> clip{0.0};
        std::atomic<double> step{1.0};
    };
    struct View {
        std::atomic<uint32_t> sequence{0};  // odd while being written
        std::atomic<uint32_t> epoch{0};
        std::atomic<double> pos{0.0};
        std::atomic<bool> playing{false};
        std::atomic<bool> finished{false};
        std::atomic<double> rest{0.0};
        std::atomic<uint32_t> segmentCount{0};
        std::array<AtomicSegment, kSegments> segments{};  // newest first
    };
    struct Snapshot {
        uint32_t epoch = 0;
        double pos = 0.0;
        double rest = 0.0;
        bool playing = false;
        bool finished = false;
        uint32_t segmentCount = 0;
        std::array<Segment, kSegments> segments{};
    };

    // Frame side of a voice.
    struct Control {
        uint16_t slot = 0;
        std::shared_ptr<const AudioClip> clip;
        std::shared_ptr<AudioStream> stream;
        bool playing = false;
        bool finished = false;
        bool loop = false;
        bool oneShot = false;
        uint32_t epoch = 0;       // of the last command that moved, started or stopped it
        uint32_t history = 0;     // of the last command that broke the heard history
        double pending = 0.0;     // its position until the mixing side has taken that command
        uint32_t generation = 0;  // of the stream's decoding
        uint64_t started = 0;     // one-shot order
    };
    struct Retired {
        uint64_t sequence = 0;  // freed once the mixing side has applied this command
        std::shared_ptr<const AudioClip> clip;
        std::shared_ptr<AudioStream> stream;
    };

    Control* Find(VoiceId id);
    const Control* Find(VoiceId id) const;
    Snapshot Read(uint16_t slot, bool withSegments) const;
    // Brings the frame side's idea of a voice up to what the mixing side has published.
    void Refresh(Control& c) const;
    uint32_t NextEpoch() { return ++epochs_; }
    void Send(const Command& command);
    void Flush();
    void Retire(Control& c);
    void FreeRetired();
    void Drain();
    void Apply(const Command& command);
    void Publish(uint16_t slot);
    void MixVoice(Voice& v, float* out, int frames);
    void MixClip(Voice& v, float* out, int frames);
    void MixStream(Voice& v, float* out, int frames);

    // Frame side.
    std::map<VoiceId, Control> controls_;
    // Nodes of released voices, reused for new ones: a hit sound costs the frame no allocation.
    std::vector<std::map<VoiceId, Control>::node_type> spareControls_;
    std::vector<VoiceId> reaped_;  // scratch of Reap
    std::vector<uint16_t> freeSlots_;
    VoiceId nextId_ = 1;
    uint64_t oneShotOrder_ = 0;
    uint32_t epochs_ = 0;
    uint64_t sent_ = 0;              // commands in the ring so far
    std::vector<Command> overflow_;  // waiting for room in the ring
    std::vector<Retired> retired_;

    // Handover.
    std::unique_ptr<Command[]> ring_;
    std::atomic<uint64_t> written_{0};  // commands in the ring
    std::atomic<uint64_t> applied_{0};  // commands taken and applied

    // Mixing side.
    std::array<Voice, kMaxVoices> voices_{};
    std::array<View, kMaxVoices> views_{};
    std::atomic<int64_t> deviceFrames_{0};
    std::atomic<uint64_t> underruns_{0};
    std::atomic<bool> decodeInline_{false};
};

}  // namespace platform
