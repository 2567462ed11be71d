/*
 * Applies changes to the profile in memory and announces them by messages. Nothing here marks or
 * writes the record; that is left to the caller, as UserDataCtrl does through dataChange.
 * AddNewSong keeps song ids unique by refusing one already in the list.
 */
#include "save/UserData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "frame/MessageCtrl.h"
#include "services/AnalyticsMgr.h"

void UserData::AddGold(int count) {
    // Saturate rather than wrap: a huge reward must not turn the balance negative.
    int64_t total = static_cast<int64_t>(goldCount) + count;
    // 2147483600 + 100 gives 2147483700 in 64 bits and is stored as 2147483647.
    goldCount = static_cast<int>(
        std::clamp<int64_t>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    AnalyticsMgr::Instance()->SetUserPerproty(AnalyticsUserProperty::Coin_total, std::to_string(goldCount));
    MessageSend::Send(MainMes::RefeshGold);
}

bool UserData::HasSong(int id) const { return FindSong(id) != nullptr; }

void UserData::AddNewSong(int songID) {
    if (songID != 0) {
        if (HasSong(songID)) return;
        songDatas.emplace_back(songID, 0);
    }
    MessageSend::Send(SongMes::RefeshSong, {songID});
}

bool UserData::ChangeStar(int songID, int star) {
    UserSongData* song = FindSong(songID);
    // Only a strictly higher count passes: 2 over 1 is stored and announced, 2 over 2 is not, and
    // a song not owned is ignored.
    if (!song || song->Stars >= star) return false;
    song->Stars = star;
    MessageSend::Send(SongMes::RefeshStar, {songID});
    return true;
}

int UserData::GetSongStar(int id) const {
    auto it = std::find_if(songDatas.rbegin(), songDatas.rend(),
                           [id](const UserSongData& song) { return song.songID == id; });
    return it == songDatas.rend() ? 0 : it->Stars;
}

UserSongData* UserData::FindSong(int id) {
    auto it = std::find_if(songDatas.begin(), songDatas.end(),
                           [id](const UserSongData& song) { return song.songID == id; });
    return it == songDatas.end() ? nullptr : &*it;
}

// Casting away const holds only while the other overload just searches; it must not start changing
// the record.
const UserSongData* UserData::FindSong(int id) const { return const_cast<UserData*>(this)->FindSong(id); }
