#pragma once
// The player's profile: coins, owned songs with stars and best scores, one-time flags,
// touch sensitivity, language, A/B group and battle rank.

#include <string>
#include <vector>

#include "save/IData.h"
#include "save/JsonFields.h"

struct UserSongData {
    int songID = 0;
    int Stars = 0;  // 0 to 3
    int topScore = 0;
    int difficultyModle = 0;  // the mode chosen for the song; 0 = none yet

    UserSongData() = default;
    UserSongData(int _songID, int _stars) : songID(_songID), Stars(_stars) {}
    bool operator==(const UserSongData&) const = default;
};
SAVE_RECORD_JSON(UserSongData, songID, Stars, topScore, difficultyModle)

struct UserData : IData {
    int FirstLogic = 0;
    int FirstMiss = 0;
    int FirstDied = 0;
    float moveSpeed = 22.0f;
    int goldCount = 0;
    int abGroup = 0;
    std::string abString = "Undefined";
    int FirstDifficulty = 0;
    std::vector<UserSongData> songDatas = {{2253, 0}, {2209, 0}, {2210, 0}};
    int Language = 10;  // English
    int FirstGrade = 0;
    int rankID = 1;
    int starCount = 0;

    bool operator==(const UserData&) const = default;

    // Adds (or, negative, spends) coins and announces the new balance.
    void AddGold(int count);
    bool HasSong(int id) const;
    void AddNewSong(int songID);
    // Raises the song's stars to `star`; stars never go down. True when they rose.
    bool ChangeStar(int songID, int star);
    // Stars of the last entry with the id; 0 when not owned.
    int GetSongStar(int id) const;
    // The first entry with the id; none when not owned.
    UserSongData* FindSong(int id);
    const UserSongData* FindSong(int id) const;

    bool IsFirstLogic() const { return FirstLogic == 0; }
    bool IsFirstMiss() const { return FirstMiss == 0; }
    bool IsFirstDied() const { return FirstDied == 0; }
    bool IsFirstGrade() const { return FirstGrade == 0; }

    int GetLanguage() const { return Language; }
    void SetLanguage(int _value) { Language = _value; }
    void UpdateRank(int _rankID, int _starCount) {
        rankID = _rankID;
        starCount = _starCount;
    }
};
SAVE_RECORD_JSON(UserData, FirstLogic, FirstMiss, FirstDied, moveSpeed, goldCount, abGroup, abString,
                 FirstDifficulty, songDatas, Language, FirstGrade, rankID, starCount)
