/*
 * Mixes voices into interleaved stereo floats, split into a frame side that controls them and a
 * mixing side that plays them. Control calls send commands through a ring, which Mix drains before
 * it renders; Mix then publishes each changed voice in a view that the frame side can read without
 * a lock. Commands that change a voice's play state or position carry a growing epoch, and until a
 * view shows it the frame side answers from its own prediction. Commands hold raw pointers, so the
 * frame side keeps replaced clips and streams until the mixing side has passed the replacing
 * command. Reap has to be called regularly, as it frees these, releases finished one-shots and
 * moves on commands that found the ring full.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioStream.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

// Maps the 16-bit range to floats: -32768 becomes -1.0.
constexpr float kSampleScale = 1.0f / 32768.0f;

}  // namespace

// Records which device frames carried which clip frames, for HeardFrame to look up later. A record
// of 512 frames from device 1000 and clip 0 at step 1, followed by one from device 1512 and clip
// 512, becomes a single record of 1024. A loop back to the start or a gap in the sound begins a
// new one, and once `kSegments` are in use the oldest is overwritten.
void Mixer::Voice::AddSegment(const Segment& s) {
    if (segmentCount > 0) {
        Segment& last = segments[segmentHead];
        // A run that simply continues the last one extends it, so a long steady play keeps
        // one record.
        if (last.device + last.count == s.device && last.step == s.step &&
            last.clip + static_cast<double>(last.count) * last.step == s.clip) {
            last.count += s.count;
            return;
        }
    }
    segmentHead = (segmentHead + 1) % kSegments;
    segments[segmentHead] = s;
    segmentCount = std::min(segmentCount + 1, kSegments);
}

Mixer::Mixer() : ring_(std::make_unique<Command[]>(kCommands)) {
    freeSlots_.reserve(kMaxVoices);
    // Filled from the highest slot down, so that taking from the back hands out slot 0 first.
    for (size_t i = kMaxVoices; i > 0; --i) freeSlots_.push_back(static_cast<uint16_t>(i - 1));
    spareControls_.reserve(kMaxVoices);
    reaped_.reserve(kMaxVoices);
    retired_.reserve(2 * kMaxVoices);
}

Mixer::~Mixer() = default;

// ---------------------------------------------------------------- frame side

Mixer::Control* Mixer::Find(VoiceId id) {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : &it->second;
}

const Mixer::Control* Mixer::Find(VoiceId id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : &it->second;
}

// Copies a voice's view without locking and repeats until no write fell in between. Segments come
// newest first, as Publish lays them out; without `withSegments` the count is 0 whatever the voice
// has played.
Mixer::Snapshot Mixer::Read(uint16_t slot, bool withSegments) const {
    const View& view = views_[slot];
    Snapshot s;
    for (;;) {
        const uint32_t before = view.sequence.load(std::memory_order_acquire);
        if ((before & 1u) != 0) continue;  // being written; it takes a few stores
        s.epoch = view.epoch.load(std::memory_order_acquire);
        s.pos = view.pos.load(std::memory_order_acquire);
        s.rest = view.rest.load(std::memory_order_acquire);
        s.playing = view.playing.load(std::memory_order_acquire);
        s.finished = view.finished.load(std::memory_order_acquire);
        s.segmentCount = withSegments ? view.segmentCount.load(std::memory_order_acquire) : 0;
        for (uint32_t i = 0; i < s.segmentCount && i < kSegments; ++i) {
            const AtomicSegment& a = view.segments[i];
            s.segments[i] =
                Segment{a.device.load(std::memory_order_acquire), a.count.load(std::memory_order_acquire),
                        a.clip.load(std::memory_order_acquire), a.step.load(std::memory_order_acquire)};
        }
        // The loads above are acquires, so this one cannot move before them.
        if (view.sequence.load(std::memory_order_relaxed) == before) return s;
    }
}

// Takes over the mixing side's state once it has applied the latest change. An older view is
// ignored, since it would undo the prediction: a voice just told to play would read as still
// paused.
void Mixer::Refresh(Control& c) const {
    const Snapshot s = Read(c.slot, false);
    if (s.epoch != c.epoch) return;  // the last change has not been taken yet
    c.playing = s.playing;
    c.finished = s.finished;
    c.pending = s.pos;
}

// Goes through the overflow list even when the ring has room, so commands left over from a full
// ring stay ahead of this one.
void Mixer::Send(const Command& command) {
    overflow_.push_back(command);
    Flush();
}

void Mixer::Flush() {
    if (overflow_.empty()) return;
    const uint64_t written = written_.load(std::memory_order_relaxed);
    const uint64_t applied = applied_.load(std::memory_order_acquire);
    // Both counters only grow, so their difference is the number of commands not yet applied. An
    // entry is written again only after `applied_` has passed it.
    const size_t room = kCommands - static_cast<size_t>(written - applied);
    const size_t n = std::min(room, overflow_.size());
    for (size_t i = 0; i < n; ++i) ring_[(written + i) % kCommands] = overflow_[i];
    // The release store comes after the entries are filled, so that Drain, which loads it with
    // acquire, sees them whole.
    written_.store(written + n, std::memory_order_release);
    sent_ += n;
    overflow_.erase(overflow_.begin(), overflow_.begin() + static_cast<std::ptrdiff_t>(n));
}

// What the voice held is freed once the mixing side has taken every command sent so far.
void Mixer::Retire(Control& c) {
    if (!c.clip && !c.stream) return;
    // The sequence is the number of the last command queued: with 40 sent and 2 in overflow it is
    // 42, and the clip is freed once 42 are applied. Callers must therefore send the command that
    // replaces the pointer before they retire it.
    retired_.push_back(Retired{sent_ + overflow_.size(), std::move(c.clip), std::move(c.stream)});
    c.clip.reset();
    c.stream.reset();
}

// The references are dropped here on the frame side, so the mixing side does not pay for freeing a
// clip's samples.
void Mixer::FreeRetired() {
    const uint64_t applied = applied_.load(std::memory_order_acquire);
    std::erase_if(retired_, [&](const Retired& r) { return r.sequence <= applied; });
}

VoiceId Mixer::CreateVoice() {
    if (freeSlots_.empty()) {
        LogWarning("audio", "all " + std::to_string(kMaxVoices) + " voices are in use; a sound stays silent");
        return 0;
    }
    const VoiceId id = nextId_++;
    std::map<VoiceId, Control>::iterator it;
    if (!spareControls_.empty()) {
        // Reuses the map node of a released voice instead of allocating one. Its value is reset so
        // that nothing of the old voice carries over.
        auto node = std::move(spareControls_.back());
        spareControls_.pop_back();
        node.key() = id;
        node.mapped() = Control{};
        it = controls_.insert(std::move(node)).position;
    } else {
        it = controls_.try_emplace(id).first;
    }
    Control& c = it->second;
    c.slot = freeSlots_.back();
    freeSlots_.pop_back();
    // The slot's view may still show its previous voice. A fresh epoch makes that view count as
    // outdated, so queries answer from the new control until a command of this voice is applied.
    c.epoch = c.history = NextEpoch();
    return id;
}

void Mixer::ReleaseVoice(VoiceId id) {
    auto it = controls_.find(id);
    if (it == controls_.end()) return;
    Control& c = it->second;
    // Cancelling first lets a worker stop at its next block instead of decoding for a voice that
    // is gone.
    if (c.stream) c.stream->Cancel();
    Send(Command{.op = Op::Release, .slot = c.slot, .epoch = NextEpoch()});
    Retire(c);
    // The slot can be reused at once: its next commands follow the release in the ring.
    freeSlots_.push_back(c.slot);
    if (spareControls_.size() < kMaxVoices) {
        spareControls_.push_back(controls_.extract(it));
    } else {
        controls_.erase(it);
    }
}

bool Mixer::HasVoice(VoiceId id) const { return Find(id) != nullptr; }

void Mixer::SetClip(VoiceId id, std::shared_ptr<const AudioClip> clip) {
    Control* c = Find(id);
    if (!c) return;
    const AudioClip* raw = clip.get();
    c->epoch = c->history = NextEpoch();
    Send(Command{.op = Op::Clip, .slot = c->slot, .epoch = c->epoch, .clip = raw});
    Retire(*c);
    c->clip = std::move(clip);
    c->playing = c->finished = false;
    c->pending = 0.0;
}

void Mixer::SetStream(VoiceId id, std::shared_ptr<AudioStream> stream) {
    Control* c = Find(id);
    if (!c) return;
    AudioStream* raw = stream.get();
    c->epoch = c->history = NextEpoch();
    // Takes the stream's current generation, so that the blocks decoded when it was opened are
    // accepted without a seek.
    c->generation = stream ? stream->Generation() : 0;
    Send(Command{
        .op = Op::Stream, .slot = c->slot, .epoch = c->epoch, .generation = c->generation, .stream = raw});
    Retire(*c);
    c->stream = std::move(stream);
    c->playing = c->finished = false;
    c->pending = 0.0;
}

void Mixer::Play(VoiceId id) {
    Control* c = Find(id);
    if (!c || (!c->clip && !c->stream)) return;
    // The end of a sound is found on the mixing side, so `finished` has to be fetched before it is
    // tested below.
    Refresh(*c);
    c->epoch = NextEpoch();
    if (c->finished) {  // played to its end: starts again
        // Starting again breaks the position history; resuming after a pause does not, so there
        // `history` stays and older views still give the position.
        c->history = c->epoch;
        c->pending = 0.0;
        c->finished = false;
        // A stream has to be sent back as well: its decoder stands at the end, and the new
        // generation separates the blocks from the start from the old ones.
        if (c->stream) c->generation = c->stream->RequestSeek(0);
        Send(Command{
            .op = Op::Seek, .slot = c->slot, .epoch = c->epoch, .frame = 0, .generation = c->generation});
    }
    c->playing = true;
    Send(Command{.op = Op::Play, .slot = c->slot, .epoch = c->epoch});
}

void Mixer::Pause(VoiceId id) {
    Control* c = Find(id);
    if (!c) return;
    Refresh(*c);
    // The epoch moves on but `history` does not: with history 5 and this pause as 8, a view at 7
    // still serves for the position, though no longer for `playing`.
    c->epoch = NextEpoch();
    c->playing = false;
    Send(Command{.op = Op::Pause, .slot = c->slot, .epoch = c->epoch});
}

void Mixer::Stop(VoiceId id) {
    Control* c = Find(id);
    if (!c) return;
    c->epoch = c->history = NextEpoch();
    c->playing = c->finished = false;
    c->pending = 0.0;
    // The stream decodes from the start again right away, so that a later Play finds blocks ready.
    if (c->stream) c->generation = c->stream->RequestSeek(0);
    Send(Command{.op = Op::Stop, .slot = c->slot, .epoch = c->epoch, .generation = c->generation});
}

void Mixer::SetLoop(VoiceId id, bool loop) {
    Control* c = Find(id);
    if (!c || c->loop == loop) return;
    c->loop = loop;
    // Sent without an epoch, because no predicted state depends on it. MixClip reads the flag; a
    // streamed voice loops by its stream's own setting.
    Send(Command{.op = Op::Loop, .slot = c->slot, .flag = loop});
}

void Mixer::SetVolume(VoiceId id, float left, float right) {
    Control* c = Find(id);
    if (!c) return;
    // Negative gains become 0. There is no upper limit here, as Mix clamps the finished sum.
    Send(Command{
        .op = Op::Volume, .slot = c->slot, .left = std::max(0.0f, left), .right = std::max(0.0f, right)});
}

void Mixer::Seek(VoiceId id, int64_t clipFrame) {
    Control* c = Find(id);
    if (!c) return;
    Refresh(*c);
    int64_t frames =
        c->clip ? static_cast<int64_t>(c->clip->Frames()) : (c->stream ? c->stream->Frames() : 0);
    // The end itself is allowed: a playing clip sent there finishes in the next mix, or wraps to 0
    // if it loops. A voice with nothing set has 0 frames, so it stays at 0.
    clipFrame = std::clamp<int64_t>(clipFrame, 0, frames);
    c->epoch = c->history = NextEpoch();
    c->pending = static_cast<double>(clipFrame);
    c->finished = false;
    if (c->stream) c->generation = c->stream->RequestSeek(clipFrame);
    Send(Command{
        .op = Op::Seek, .slot = c->slot, .epoch = c->epoch, .frame = clipFrame, .generation = c->generation});
}

bool Mixer::IsPlaying(VoiceId id) const {
    const Control* c = Find(id);
    if (!c) return false;
    const Snapshot s = Read(c->slot, false);
    return s.epoch == c->epoch ? s.playing : c->playing;
}

bool Mixer::Finished(VoiceId id) const {
    const Control* c = Find(id);
    if (!c) return false;
    const Snapshot s = Read(c->slot, false);
    return s.epoch == c->epoch ? s.finished : c->finished;
}

int64_t Mixer::MixedFrame(VoiceId id) const {
    const Control* c = Find(id);
    if (!c) return 0;
    const Snapshot s = Read(c->slot, false);
    // Epochs only grow, so a published epoch at or after the last break is this history.
    return static_cast<int64_t>(s.epoch >= c->history ? s.pos : c->pending);
}

double Mixer::HeardFrame(VoiceId id, double deviceFrame) const {
    const Control* c = Find(id);
    if (!c) return 0.0;
    const Snapshot s = Read(c->slot, true);
    if (s.epoch < c->history) return c->pending;
    // Nothing has sounded since the last seek, stop or change of clip, so the voice is heard where
    // that left it.
    if (s.segmentCount == 0) return s.rest;
    for (uint32_t i = 0; i < s.segmentCount; ++i) {
        const Segment& seg = s.segments[i];
        if (static_cast<double>(seg.device) <= deviceFrame) {
            // Going from the newest record back, the first that starts at or before `deviceFrame`
            // applies. For one at device 1000 with 500 frames from clip 200 at step 1, device 1100
            // gives 300. Device 1700 gives 700, the end of the record, so the heard position
            // stands still through a pause or an underrun.
            double into =
                std::min(deviceFrame - static_cast<double>(seg.device), static_cast<double>(seg.count));
            return seg.clip + into * seg.step;
        }
    }
    // Not heard yet: the device is still playing what was queued before the voice began.
    return s.segments[s.segmentCount - 1].clip;
}

VoiceId Mixer::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) {
    if (!clip || clip->samples.empty()) return 0;  // a streamed clip plays on a voice of its own
    size_t sounding = 0;
    Control* oldest = nullptr;
    for (auto& [id, c] : controls_) {
        if (!c.oneShot) continue;
        // Brings in sounds that ended by themselves, so that they do not count against the cap
        // while they wait for Reap.
        Refresh(c);
        if (c.finished) continue;
        ++sounding;
        if (!oldest || c.started < oldest->started) oldest = &c;
    }
    if (sounding >= kMaxOneShots && oldest) {
        oldest->epoch = NextEpoch();
        oldest->playing = false;
        oldest->finished = true;  // reaped with the finished ones
        // Over on the device side too: once it has taken the cut, its view must not bring the
        // voice back as paused, to be counted against the cap and never reaped.
        Send(Command{.op = Op::Pause, .slot = oldest->slot, .epoch = oldest->epoch, .flag = true});
    }
    // The voice cut above holds its slot until Reap, so this can still fail when all slots are
    // taken.
    const VoiceId id = CreateVoice();
    if (id == 0) return 0;
    Control& c = *Find(id);
    c.oneShot = true;
    c.started = ++oneShotOrder_;
    // The clip has to come before Play, which ignores a voice that has nothing to play.
    SetClip(id, std::move(clip));
    SetVolume(id, volume, volume);
    Play(id);
    return id;
}

size_t Mixer::OneShotCount() const {
    size_t n = 0;
    for (const auto& [id, c] : controls_) {
        if (!c.oneShot) continue;
        const Snapshot s = Read(c.slot, false);
        // Uses the view when it is current and the prediction otherwise, as Refresh does, but
        // leaves the control unchanged because this method is const.
        n += (s.epoch == c.epoch ? s.finished : c.finished) ? 0 : 1;
    }
    return n;
}

size_t Mixer::VoiceCount() const { return controls_.size(); }

void Mixer::Reap() {
    reaped_.clear();
    for (auto& [id, c] : controls_) {
        if (!c.oneShot) continue;
        Refresh(c);
        if (c.finished) reaped_.push_back(id);
    }
    // Released in a second pass, since ReleaseVoice takes entries out of the map that the loop
    // above walks.
    for (VoiceId id : reaped_) ReleaseVoice(id);
    // Commands left in overflow would otherwise wait for the next Send.
    Flush();
    FreeRetired();
}

// ---------------------------------------------------------------- mixing side

void Mixer::Apply(const Command& command) {
    Voice& v = voices_[command.slot];
    // Loop and volume commands carry epoch 0 and leave the voice's epoch alone, so they do not
    // disturb the match with the control.
    if (command.epoch != 0) v.epoch = command.epoch;
    // Marks paused voices for publishing too; without it the frame side would not see that its
    // command was taken.
    v.dirty = true;
    switch (command.op) {
        case Op::Clip:
        case Op::Stream:
            v.clip = command.clip;
            v.stream = command.stream;
            v.generation = command.generation;
            v.pos = 0.0;
            v.playing = v.finished = false;
            v.rest = 0.0;
            v.ClearSegments();
            break;
        case Op::Play:
            v.playing = v.clip != nullptr || v.stream != nullptr;
            break;
        case Op::Pause:
            v.playing = false;
            if (command.flag) v.finished = true;  // cut for good
            break;
        case Op::Stop:
            v.playing = v.finished = false;
            v.pos = v.rest = 0.0;
            v.generation = command.generation;
            v.ClearSegments();
            break;
        case Op::Seek:
            v.pos = v.rest = static_cast<double>(command.frame);
            v.finished = false;
            v.generation = command.generation;
            v.ClearSegments();
            break;
        case Op::Loop:
            v.loop = command.flag;
            break;
        case Op::Volume:
            v.left = command.left;
            v.right = command.right;
            break;
        case Op::Release:
            // Clears volume, loop and both pointers, so the slot's next voice starts from
            // defaults. The assignment also overwrites the epoch and the dirty mark set above, so
            // both are set again.
            v = Voice{};
            v.epoch = command.epoch;
            v.dirty = true;
            break;
    }
}

void Mixer::Publish(uint16_t slot) {
    Voice& v = voices_[slot];
    View& view = views_[slot];
    // Odd while writing; the stores are releases, so a reader that sees one of them also sees
    // the odd count and reads again.
    const uint32_t sequence = view.sequence.fetch_add(1, std::memory_order_acq_rel);
    view.epoch.store(v.epoch, std::memory_order_release);
    view.pos.store(v.pos, std::memory_order_release);
    view.rest.store(v.rest, std::memory_order_release);
    view.playing.store(v.playing, std::memory_order_release);
    view.finished.store(v.finished, std::memory_order_release);
    view.segmentCount.store(static_cast<uint32_t>(v.segmentCount), std::memory_order_release);
    // Unrolls the voice's circular history from its head backwards: a head of 1 is read as 1, 0,
    // `kSegments` - 1 and so on.
    size_t index = v.segmentHead;
    for (size_t i = 0; i < v.segmentCount; ++i) {
        const Segment& s = v.segments[index];
        AtomicSegment& a = view.segments[i];
        a.device.store(s.device, std::memory_order_release);
        a.count.store(s.count, std::memory_order_release);
        a.clip.store(s.clip, std::memory_order_release);
        a.step.store(s.step, std::memory_order_release);
        index = (index + kSegments - 1) % kSegments;
    }
    view.sequence.store(sequence + 2, std::memory_order_release);
    v.dirty = false;
}

void Mixer::Drain() {
    uint64_t applied = applied_.load(std::memory_order_relaxed);
    const uint64_t written = written_.load(std::memory_order_acquire);
    for (; applied < written; ++applied) Apply(ring_[applied % kCommands]);
    // Stored once the whole batch is applied: from here on the frame side may overwrite these
    // entries and free the pointers they replaced.
    applied_.store(applied, std::memory_order_release);
}

// Adds the voice to what is already in `out`. The block is cut into runs that end at the clip's
// end, so a looping clip goes on within the same block and a short one may wrap several times.
void Mixer::MixClip(Voice& v, float* out, int frames) {
    const AudioClip& c = *v.clip;
    const int64_t clipFrames = static_cast<int64_t>(c.Frames());
    const int ch = c.channels;
    if (clipFrames == 0 || ch <= 0 || c.sampleRate <= 0) {
        v.playing = false;
        v.finished = true;
        return;
    }
    const int64_t device = deviceFrames_.load(std::memory_order_relaxed);
    // Clip frames per output frame: a clip at half the output rate has a step of 0.5.
    const double step = static_cast<double>(c.sampleRate) / kOutputRate;
    const float gl = v.left * kSampleScale;
    const float gr = v.right * kSampleScale;
    // Mono goes to both sides; of more than two channels the first two are used.
    const int rightChannel = ch > 1 ? 1 : 0;
    const int16_t* samples = c.samples.data();
    int done = 0;
    while (done < frames) {
        if (v.pos >= static_cast<double>(clipFrames)) {
            if (!v.loop) {
                v.playing = false;
                v.finished = true;
                return;
            }
            // Keeps the part that ran past the end, so the loop does not drift: in a clip of 100
            // frames, 100.3 becomes 0.3.
            v.pos = std::fmod(v.pos, static_cast<double>(clipFrames));
        }
        // Output frames until the end: from 99 of 100 at step 0.4 there are 3, at 99, 99.4 and
        // 99.8. The minimum of 1 below makes sure the loop advances.
        int64_t available = step == 1.0 ? clipFrames - static_cast<int64_t>(v.pos)
                                        : static_cast<int64_t>(std::ceil((clipFrames - v.pos) / step));
        int n = static_cast<int>(std::clamp<int64_t>(available, 1, frames - done));
        v.AddSegment(Segment{device + done, n, v.pos, step});
        float* o = out + static_cast<size_t>(done) * kOutputChannels;
        if (step == 1.0) {
            const int16_t* s = samples + static_cast<int64_t>(v.pos) * ch;
            for (int i = 0; i < n; ++i, s += ch) {
                const size_t k = 2 * static_cast<size_t>(i);
                o[k] += s[0] * gl;
                o[k + 1] += s[rightChannel] * gr;
            }
            v.pos += n;
        } else {
            for (int i = 0; i < n; ++i) {
                double p = v.pos + i * step;
                int64_t i0 = static_cast<int64_t>(p);
                // After the last frame a looping clip blends into its first one, while others hold
                // the last.
                int64_t i1 = i0 + 1 < clipFrames ? i0 + 1 : (v.loop ? 0 : i0);
                float f = static_cast<float>(p - static_cast<double>(i0));
                const int16_t* a = samples + i0 * ch;
                const int16_t* b = samples + i1 * ch;
                const size_t k = 2 * static_cast<size_t>(i);
                o[k] += (a[0] + (b[0] - a[0]) * f) * gl;
                o[k + 1] += (a[rightChannel] + (b[rightChannel] - a[rightChannel]) * f) * gr;
            }
            v.pos += n * step;
        }
        done += n;
    }
}

// Works like MixClip, but in runs of whatever the stream has decoded, and the stream decides when
// the end is reached. An underrun leaves `playing` set and the position where it was, so the next
// mix tries the same frame again.
void Mixer::MixStream(Voice& v, float* out, int frames) {
    AudioStream& stream = *v.stream;
    const int ch = stream.Channels();
    const double step = static_cast<double>(stream.Rate()) / kOutputRate;
    const int64_t device = deviceFrames_.load(std::memory_order_relaxed);
    const float gl = v.left * kSampleScale;
    const float gr = v.right * kSampleScale;
    const int rightChannel = ch > 1 ? 1 : 0;
    int done = 0;
    while (done < frames) {
        const AudioStream::Run run = stream.Peek(v.generation, static_cast<int64_t>(v.pos),
                                                 decodeInline_.load(std::memory_order_relaxed));
        if (run.ended) {
            v.playing = false;
            v.finished = true;
            return;
        }
        if (run.frames == 0) {
            // Not decoded in time: silence, and the clock waits with the sound.
            underruns_.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        // When the run starts later than the position, the position moves up to it, which keeps
        // `into` from going negative.
        if (static_cast<double>(run.first) > v.pos) v.pos = static_cast<double>(run.first);
        const double into = v.pos - static_cast<double>(run.first);
        float* o = out + static_cast<size_t>(done) * kOutputChannels;
        int n = 0;
        if (step == 1.0) {
            n = std::min(run.frames, frames - done);
            v.AddSegment(Segment{device + done, n, v.pos, step});
            const int16_t* s = run.samples;
            for (int i = 0; i < n; ++i, s += ch) {
                const size_t k = 2 * static_cast<size_t>(i);
                o[k] += s[0] * gl;
                o[k + 1] += s[rightChannel] * gr;
            }
            v.pos += n;
        } else {
            // Within the run; the last frame of a run is held rather than read across blocks.
            const double left = static_cast<double>(run.frames) - into;
            // With 10 frames in the run, `into` at 8.5 and a step of 0.5, 3 output frames fit, at
            // 8.5, 9 and 9.5. At least 1 is taken so that the loop advances.
            n = static_cast<int>(std::clamp<double>(std::ceil(left / step), 1.0, frames - done));
            v.AddSegment(Segment{device + done, n, v.pos, step});
            for (int i = 0; i < n; ++i) {
                const double p = into + i * step;
                const int i0 = std::min(static_cast<int>(p), run.frames - 1);
                const int i1 = std::min(i0 + 1, run.frames - 1);
                const float f = static_cast<float>(p - i0);
                const int16_t* a = run.samples + static_cast<ptrdiff_t>(i0) * ch;
                const int16_t* b = run.samples + static_cast<ptrdiff_t>(i1) * ch;
                const size_t k = 2 * static_cast<size_t>(i);
                o[k] += (a[0] + (b[0] - a[0]) * f) * gl;
                o[k + 1] += (a[rightChannel] + (b[rightChannel] - a[rightChannel]) * f) * gr;
            }
            v.pos += n * step;
        }
        done += n;
    }
}

void Mixer::MixVoice(Voice& v, float* out, int frames) {
    // Mixing moves the position or ends the voice, so the view is published again after it.
    v.dirty = true;
    if (v.stream) {
        MixStream(v, out, frames);
    } else {
        MixClip(v, out, frames);
    }
}

// Renders one block. Commands are applied first, so they take effect from the block's first frame,
// and each voice is published after it is mixed, with its new position. A call for no frames
// returns before the drain and leaves the commands waiting.
void Mixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    // Voices add to the buffer, so it has to start at silence.
    std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames) * kOutputChannels);
    Drain();
    for (size_t slot = 0; slot < kMaxVoices; ++slot) {
        Voice& v = voices_[slot];
        if (v.playing && (v.clip || v.stream)) MixVoice(v, out, frames);
        if (v.dirty) Publish(static_cast<uint16_t>(slot));
    }
    // Clamped after all voices are summed, so that loud ones can still cancel out before the limit
    // applies.
    for (int i = 0; i < frames * kOutputChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    // Moved on last, because the voices use the old value as the device frame at which this block
    // starts.
    deviceFrames_.fetch_add(frames, std::memory_order_release);
}

}  // namespace platform
