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

SongList* SongViewCtrl::GetSongData(int32_t id) {
    // Asked on every hit: a walk over the rows, without a list made for it.
    SongListMgr* songs = SongListMgr::Instance();
    for (size_t i = 0, n = songs->Count(); i < n; ++i) {
        if (SongList* song = songs->RowAt(i); song->id == id) return song;
    }
    return nullptr;
}
