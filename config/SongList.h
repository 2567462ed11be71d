#pragma once
// The song table: one row per song, keyed by song id.

#include <array>
#include <cstdint>
#include <string>

#include "config/CsvBaseMgr.h"
#include "config/CsvField.h"
#include "frame/Singleton.h"

struct SongList {
    int32_t id = 0;
    std::string name;
    int32_t unlock_val = 0;  // coin price when bought with coins
    std::string icon;        // cover sprite in the song atlas
    int32_t star = 0;        // overwritten with the player's stars before each display
    std::string author;
    std::string manufacturer;
    std::string inFacebook;
    std::string inYoutube;
    std::string inTwitter;
    std::string inInstagram;
    int32_t isGet = 0;  // 0 free, 1 coins, 2 rewarded ad
    int32_t isHot = 0;
    int32_t isNew = 0;
    std::string inSoundcloud;
    std::string inSpotify;
    std::string sceneName;
    int32_t ShortSongTime = 0;
    int32_t effectType = 0;  // theme 1 to 4
    int32_t bloodCount = 0;  // health at the start of a run
    int32_t comboCount = 0;  // one health back at every multiple of this combo
    std::string levelType;   // "simple", "normal", "hard" …

    static constexpr std::string_view TypeName = "SongList";
    static constexpr std::array<CsvField<SongList>, 22> Fields() {
        return {{{"id", &SongList::id},
                 {"name", &SongList::name},
                 {"unlock_val", &SongList::unlock_val},
                 {"icon", &SongList::icon},
                 {"star", &SongList::star},
                 {"author", &SongList::author},
                 {"manufacturer", &SongList::manufacturer},
                 {"inFacebook", &SongList::inFacebook},
                 {"inYoutube", &SongList::inYoutube},
                 {"inTwitter", &SongList::inTwitter},
                 {"inInstagram", &SongList::inInstagram},
                 {"isGet", &SongList::isGet},
                 {"isHot", &SongList::isHot},
                 {"isNew", &SongList::isNew},
                 {"inSoundcloud", &SongList::inSoundcloud},
                 {"inSpotify", &SongList::inSpotify},
                 {"sceneName", &SongList::sceneName},
                 {"ShortSongTime", &SongList::ShortSongTime},
                 {"effectType", &SongList::effectType},
                 {"bloodCount", &SongList::bloodCount},
                 {"comboCount", &SongList::comboCount},
                 {"levelType", &SongList::levelType}}};
    }
};

class SongListMgr : public CsvBaseMgr<SongList>, public Utils::Singleton<SongListMgr> {
  public:
    // The first row whose id is `songId`, by a scan of all rows; null when none.
    SongList* GetSong(int32_t songId) {
        for (SongList* song : GetData()) {
            if (song->id == songId) return song;
        }
        return nullptr;
    }

    // The values a run starts from, with the defaults for a song that has no row. A theme
    // outside 1 to 4 counts as 1; a non-positive health or combo step would end or break a run
    // at once, so those take the defaults too.
    int32_t EffectTypeOf(int32_t songId) {
        const SongList* song = GetSingleData(songId);
        return song && song->effectType >= 1 && song->effectType <= 4 ? song->effectType : 1;
    }
    int32_t BloodCountOf(int32_t songId) {
        const SongList* song = GetSingleData(songId);
        return song && song->bloodCount > 0 ? song->bloodCount : 3;
    }
    int32_t ComboCountOf(int32_t songId) {
        const SongList* song = GetSingleData(songId);
        return song && song->comboCount > 0 ? song->comboCount : 50;
    }

  protected:
    std::string filePath() const override { return "csv/song_list"; }
};
