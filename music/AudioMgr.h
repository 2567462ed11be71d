#pragma once
// Menu music on the root's music source and one-shot sounds on its one-shot source.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "frame/Singleton.h"
#include "platform/audio/AudioClip.h"

namespace platform {
class AudioSource;
class OneShotSource;
}  // namespace platform

class AudioMgr : public Utils::Singleton<AudioMgr> {
  public:
    // Clips by sound name, loaded on first use and kept; a missing one is kept as none so
    // that it is looked for (and logged) once.
    std::map<std::string, std::shared_ptr<platform::AudioClip>, std::less<>> OneShot;

    // Plays "Audio/" + name once, over whatever still sounds; ignores the sound setting.
    void PlayOneShot(std::string_view shotName);
    // PlayOneShot when sound is switched on.
    void Sound(std::string_view shotName);
    // One of the three button sounds at random, when sound is switched on.
    void BtnSoun();
    // Stops the music source and plays `clip` on it, looping.
    void PlayBgMusic(const std::shared_ptr<platform::AudioClip>& clip);
    void Pause();
    // Stops the menu music if it plays.
    void StopAudition();

    // The music source's position in ms.
    int PlayingTime() const;
    int curId() const { return curId_; }
    int ClipLength() const { return clipLength_; }
    platform::AudioSource* AudioSour() const;
    platform::OneShotSource* AudioShot() const;

  private:
    int curId_ = -1;
    int clipLength_ = 0;
};
