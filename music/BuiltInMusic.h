#pragma once
// A screen's background music from the built-in content ("mp3/<id>.mp3"), streamed by the
// job runner. The runner holds one clip at a time, so the clip kept here counts only
// while the runner still holds it; otherwise it is opened again.

#include <functional>
#include <memory>

#include "platform/audio/AudioClip.h"

class BuiltInMusic {
  public:
    explicit BuiltInMusic(int songId) : songId_(songId) {}
    BuiltInMusic(const BuiltInMusic&) = delete;
    BuiltInMusic& operator=(const BuiltInMusic&) = delete;

    // Plays the kept clip if it is still held; else decodes it and, when it arrives, plays it
    // if `startWhenLoaded` (when given) still agrees.
    void Play(std::function<bool()> startWhenLoaded = nullptr);
    // The kept clip, or none once the runner has released it.
    std::shared_ptr<platform::AudioClip> Clip() const;
    int SongId() const { return songId_; }

  private:
    int songId_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::weak_ptr<platform::AudioClip> kept_;
};
