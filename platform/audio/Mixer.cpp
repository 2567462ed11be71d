#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

constexpr float kSampleScale = 1.0f / 32768.0f;

}  // namespace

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

Mixer::Voice* Mixer::Find(VoiceId id) {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

VoiceId Mixer::CreateVoice() {
    std::lock_guard lock(mutex_);
    VoiceId id = nextId_++;
    voices_[id];
    return id;
}

void Mixer::ReleaseVoice(VoiceId id) {
    std::shared_ptr<const AudioClip> drop;  // freed outside the lock
    std::lock_guard lock(mutex_);
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    drop = std::move(it->second.clip);
    voices_.erase(it);
}

bool Mixer::HasVoice(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return Find(id) != nullptr;
}

void Mixer::SetClip(VoiceId id, std::shared_ptr<const AudioClip> clip) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v) return;
    v->clip.swap(clip);
    v->pos = 0.0;
    v->playing = false;
    v->finished = false;
    v->ClearSegments();
}

void Mixer::Play(VoiceId id) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v || !v->clip) return;
    if (v->finished) {  // a clip that played to its end starts again
        v->pos = 0.0;
        v->finished = false;
        v->ClearSegments();
    }
    v->playing = true;
}

void Mixer::Pause(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->playing = false;
}

void Mixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v) return;
    v->playing = false;
    v->finished = false;
    v->pos = 0.0;
    v->ClearSegments();
}

void Mixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->loop = loop;
}

void Mixer::SetVolume(VoiceId id, float left, float right) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        v->left = std::max(0.0f, left);
        v->right = std::max(0.0f, right);
    }
}

void Mixer::Seek(VoiceId id, int64_t clipFrame) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v) return;
    int64_t frames = v->clip ? static_cast<int64_t>(v->clip->Frames()) : 0;
    v->pos = static_cast<double>(std::clamp<int64_t>(clipFrame, 0, frames));
    v->finished = false;
    v->ClearSegments();
}

bool Mixer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    return v && v->playing;
}

int64_t Mixer::MixedFrame(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    return v ? static_cast<int64_t>(v->pos) : 0;
}

double Mixer::HeardFrame(VoiceId id, double deviceFrame) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    if (!v) return 0.0;
    if (v->segmentCount == 0) return v->restFrame;
    size_t index = v->segmentHead;
    const Segment* oldest = nullptr;
    for (size_t i = 0; i < v->segmentCount; ++i) {
        const Segment& s = v->segments[index];
        if (static_cast<double>(s.device) <= deviceFrame) {
            double into = std::min(deviceFrame - static_cast<double>(s.device), static_cast<double>(s.count));
            return s.clip + into * s.step;
        }
        oldest = &s;
        index = (index + kSegments - 1) % kSegments;
    }
    // Not heard yet: the device is still playing what was queued before the voice began.
    return oldest->clip;
}

VoiceId Mixer::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) {
    if (!clip || clip->Empty()) return 0;
    std::lock_guard lock(mutex_);
    size_t sounding = 0;
    Voice* oldest = nullptr;
    for (auto& [id, v] : voices_) {
        if (!v.oneShot || v.finished) continue;
        ++sounding;
        if (!oldest || v.started < oldest->started) oldest = &v;
    }
    if (sounding >= kMaxOneShots && oldest) {
        oldest->playing = false;
        oldest->finished = true;
    }
    VoiceId id = nextId_++;
    Voice& v = voices_[id];
    v.clip = std::move(clip);
    v.left = v.right = std::max(0.0f, volume);
    v.oneShot = true;
    v.playing = true;
    v.started = ++oneShotOrder_;
    return id;
}

size_t Mixer::OneShotCount() const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const auto& [id, v] : voices_) n += v.oneShot && !v.finished ? 1 : 0;
    return n;
}

size_t Mixer::VoiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void Mixer::Reap() {
    std::vector<std::shared_ptr<const AudioClip>> drop;
    std::lock_guard lock(mutex_);
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.oneShot && it->second.finished) {
            drop.push_back(std::move(it->second.clip));
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

int64_t Mixer::DeviceFrames() const {
    std::lock_guard lock(mutex_);
    return deviceFrames_;
}

void Mixer::MixVoice(Voice& v, float* out, int frames) {
    const AudioClip& c = *v.clip;
    const int64_t clipFrames = static_cast<int64_t>(c.Frames());
    const int ch = c.channels;
    if (clipFrames == 0 || ch <= 0 || c.sampleRate <= 0) {
        v.playing = false;
        v.finished = true;
        return;
    }
    const double step = static_cast<double>(c.sampleRate) / kOutputRate;
    const float gl = v.left * kSampleScale;
    const float gr = v.right * kSampleScale;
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
            v.pos = std::fmod(v.pos, static_cast<double>(clipFrames));
        }
        int64_t available = step == 1.0 ? clipFrames - static_cast<int64_t>(v.pos)
                                        : static_cast<int64_t>(std::ceil((clipFrames - v.pos) / step));
        int n = static_cast<int>(std::clamp<int64_t>(available, 1, frames - done));
        v.AddSegment(Segment{deviceFrames_ + done, n, v.pos, step});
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

void Mixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames) * kOutputChannels);
    std::lock_guard lock(mutex_);
    for (auto& [id, v] : voices_) {
        if (v.playing && v.clip) MixVoice(v, out, frames);
    }
    for (int i = 0; i < frames * kOutputChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    deviceFrames_ += frames;
}

}  // namespace platform
