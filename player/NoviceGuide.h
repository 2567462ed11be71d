#pragma once
// The first-launch tutorial run: its song and limits, and whether it is still pending.

#include <cstdint>

#include "frame/Singleton.h"

class NoviceGuide : public Utils::Singleton<NoviceGuide> {
  public:
    int32_t auditionID = 2253;  // the tutorial's song
    int32_t BlockCount = 300;   // at most this many blocks are spawned
    int32_t Seconds = 40000;    // the run ends after this many milliseconds

    // True while the profile says the tutorial has not been finished.
    bool IsNoviceGuide();
    // Starts the tutorial song as the song list would start a song.
    void PlaySong();
};
