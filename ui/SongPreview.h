#pragma once
// The song preview of the song list and the results: a tap on a song's cover plays fifteen
// seconds of it on the music source, from a third of the way in, in place of the menu music;
// a second tap, another cover, a run starting or the end of the excerpt stops it and brings
// the menu music back. The cover's overlay shows while the song is decoded.
//
// Only a song on the device (built in, or in the song cache) previews: a preview never starts
// a download, so it cannot take the place of a run's download or cost a player data.

#include <memory>

#include "frame/Singleton.h"
#include "platform/audio/AudioClip.h"

namespace platform {
struct DecodeRequest;
}  // namespace platform

class SongPreview : public Utils::Singleton<SongPreview> {
  public:
    static constexpr double kStartShare = 1.0 / 3.0;  // of the song's length
    static constexpr double kSeconds = 15.0;

    // Registers the frame step (once per process).
    SongPreview();

    // Starts the preview of `songId` (stopping any other); a song not on the device is logged
    // and shows not playing.
    void Start(int songId);
    // Stops the preview, if any; `resumeMenuMusic`: and brings the menu music back while the
    // menu is up (not when a run is about to start).
    void Stop(bool resumeMenuMusic = true);
    // The song whose preview plays or is being decoded; −1 for none.
    int SongId() const { return songId_; }
    bool Playing() const { return playing_; }

    // One frame: picks up a finished decode, ends the excerpt on time.
    void Tick();

  private:
    void Finish(bool resumeMenuMusic);
    int songId_ = -1;
    bool playing_ = false;
    double endsAt_ = 0.0;
    std::shared_ptr<platform::DecodeRequest> request_;
    std::shared_ptr<platform::AudioClip> clip_;
};
