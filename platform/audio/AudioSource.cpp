/*
 * Puts mixer voices behind two scene components. AudioSource holds one voice from construction to
 * OnDestroy and passes its clip, loop, volume and play state on to it. OneShotSource keeps the ids
 * of the voices its sounds were given, to count or release them.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioDevice.h"

namespace platform {

AudioSource::AudioSource() : voice_(AudioMixer().CreateVoice()) {}

// Qualified: no derived part is left to dispatch to during destruction.
AudioSource::~AudioSource() { AudioSource::OnDestroy(); }

void AudioSource::OnDestroy() {
    if (voice_ != 0) AudioMixer().ReleaseVoice(voice_);
    // The destructor calls this again, and the zeroed id keeps the voice from being released
    // twice.
    voice_ = 0;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    clip_ = std::move(clip);
    paused_ = false;
    if (clip_ && clip_->stream) {
        // A looping stream has to decode on into its own start, so it needs the flag as well as
        // the voice.
        clip_->stream->SetLoop(loop_);
        AudioMixer().SetStream(voice_, clip_->stream);
    } else {
        AudioMixer().SetClip(voice_, clip_);
    }
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (clip_ && clip_->stream) clip_->stream->SetLoop(loop);
    AudioMixer().SetLoop(voice_, loop);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    AudioMixer().SetVolume(voice_, volume_, volume_);
}

void AudioSource::Play() {
    if (!clip_) return;
    Mixer& mixer = AudioMixer();
    // Stopping first makes Play start over even in mid-clip; after a pause it is skipped, so the
    // voice goes on from where it was.
    if (!paused_) mixer.Stop(voice_);
    paused_ = false;
    mixer.SetLoop(voice_, loop_);
    mixer.SetVolume(voice_, volume_, volume_);
    mixer.Play(voice_);
}

void AudioSource::Stop() {
    paused_ = false;
    AudioMixer().Stop(voice_);
}

void AudioSource::Pause() {
    // Setting paused_ on a silent source would make the next Play skip its stop.
    if (!IsPlaying()) return;
    paused_ = true;
    AudioMixer().Pause(voice_);
}

bool AudioSource::IsPlaying() const { return voice_ != 0 && AudioMixer().IsPlaying(voice_); }

double AudioSource::Time() const {
    if (!clip_ || clip_->sampleRate <= 0) return 0.0;
    double frame = AudioMixer().HeardFrame(voice_, HeardDeviceFrame());
    double frames = static_cast<double>(clip_->Frames());
    // The frame can run past the clip when looping: in a clip of 1000 frames, frame 2300 is
    // position 300.
    if (loop_ && frames > 0) frame = std::fmod(frame, frames);
    return frame / clip_->sampleRate;
}

OneShotSource::~OneShotSource() { OneShotSource::OnDestroy(); }

void OneShotSource::OnDestroy() { StopAll(); }

void OneShotSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip || clip->Empty()) return;
    Mixer& mixer = AudioMixer();
    // Finished sounds are dropped here, so the list does not grow with each one played.
    std::erase_if(voices_, [&](VoiceId id) { return !mixer.IsPlaying(id); });
    last_ = clip;
    VoiceId id = mixer.PlayOneShot(std::move(clip), volume_ * std::max(0.0f, volumeScale));
    if (id != 0) voices_.push_back(id);
}

size_t OneShotSource::Sounding() const {
    Mixer& mixer = AudioMixer();
    return static_cast<size_t>(
        std::count_if(voices_.begin(), voices_.end(), [&](VoiceId id) { return mixer.IsPlaying(id); }));
}

void OneShotSource::StopAll() {
    Mixer& mixer = AudioMixer();
    for (VoiceId id : voices_) mixer.ReleaseVoice(id);
    voices_.clear();
}

}  // namespace platform
