#include "ui/SongViewCtrl.h"

int32_t SongViewCtrl::GetEffectType() { return SongListMgr::Instance()->EffectTypeOf(curSongID); }

int32_t SongViewCtrl::GetBloodCount() {
    // A row that starts a run with no health would end it at the first miss before it began.
    const SongList* song = GetSongData(curSongID);
    return song && song->bloodCount > 0 ? song->bloodCount : 3;
}

int32_t SongViewCtrl::GetComboCount() {
    const SongList* song = GetSongData(curSongID);
    return song ? song->comboCount : 50;
}

std::string SongViewCtrl::GetSongName() {
    const SongList* song = GetSongData(curSongID);
    return song ? song->name : std::string();
}

SongList* SongViewCtrl::GetSongData(int32_t id) { return SongListMgr::Instance()->GetSong(id); }
