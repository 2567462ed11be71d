#pragma once
// The song screen's controller. Until the song list is drawn it answers what the run asks
// about the current song; the screen itself joins it later.

#include <cstdint>
#include <string>

#include "config/SongList.h"
#include "frame/Singleton.h"

class SongViewCtrl : public Utils::Singleton<SongViewCtrl> {
  public:
    // The song last chosen for play, buy or advertisement: the current song below.
    int32_t curSongID = 0;

    // The current song's theme 1 to 4; 1 without a row or with a theme outside that range.
    int32_t GetEffectType();
    // Health at the start of a run; 3 without a row.
    int32_t GetBloodCount();
    // One health back at every multiple of this combo; 50 without a row, 0 never.
    int32_t GetComboCount();
    // The current song's name; empty without a row.
    std::string GetSongName();
    // The first row with that id in table order, or null.
    SongList* GetSongData(int32_t id);
};
