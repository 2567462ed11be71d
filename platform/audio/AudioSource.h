#pragma once
// Sources on scene nodes: a music source that plays one clip (looping or not) and a one-shot
// source whose sounds overlap.

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "platform/scene/Component.h"

namespace platform {

class AudioSource : public Component {
  public:
    AudioSource();
    ~AudioSource() override;

    // A new clip stops what was playing.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    void SetLoop(bool loop);
    bool Loop() const { return loop_; }
    void SetVolume(float volume);
    float Volume() const { return volume_; }

    // From the start, or on from a pause.
    void Play();
    void Stop();
    void Pause();
    bool IsPlaying() const;
    // Position heard, in seconds of the clip.
    double Time() const;

    void OnDestroy() override;

  private:
    VoiceId voice_ = 0;
    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    bool paused_ = false;
};

class OneShotSource : public Component {
  public:
    ~OneShotSource() override;
    void SetVolume(float volume) { volume_ = volume; }
    float Volume() const { return volume_; }
    // Plays the clip once over whatever this source is already playing.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // This source's sounds still playing.
    size_t Sounding() const;
    // The clip played last.
    const std::shared_ptr<const AudioClip>& LastClip() const { return last_; }
    void StopAll();
    void OnDestroy() override;

  private:
    std::vector<VoiceId> voices_;
    std::shared_ptr<const AudioClip> last_;
    float volume_ = 1.0f;
};

}  // namespace platform
