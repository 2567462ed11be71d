#pragma once
// The only way the game reads or changes the player's profile.

#include <string_view>

#include "save/ABTest.h"
#include "save/DataCtrl.h"
#include "save/UserData.h"

class UserDataCtrl : public DataCtrl<UserDataCtrl, UserData> {
  public:
    static constexpr std::string_view FileName = "/json/userData.json";

    int GetAllGold() { return data().goldCount; }
    void AddGold(int count);
    bool Buy(int _cost);
    bool BuySong(int id, int num);
    // The song paid by a rewarded ad; −9999 and 0 stand for no song.
    bool AdGetSong(int id);
    // The run's result for the song it is credited to: stars, then coins.
    void Reward(int songID, int count, int stars);
    int GetSongStar(int songId) { return data().GetSongStar(songId); }
    bool SetTopScore(int _songID, int _score);
    int GetTopScore(int _songID);
    int GetDifficultyModel(int _songID);
    void SetDifficultyModel(int _songID, int _state);
    void SetThreeStar(int _songID, int _state);
    void RefeshThreeStar();
    void ChangeMoveSpeed(float _speed);
    void WriteNovice();
    bool IsFirstLogic() { return data().IsFirstLogic(); }
    bool IsFirstGrade() { return data().IsFirstGrade(); }
    void WriteGrade();
    void UpdateRank(int rankID, int starCount);
    bool IsFirstMiss() { return data().IsFirstMiss(); }
    void ChangeFirstMiss();
    bool IsFirstDied() { return data().IsFirstDied(); }
    void ChangeFirsDied();
    bool FirstDifficulty();
    void SetGroup(int _group) { data().abGroup = _group; }
    int GetGroup() { return data().abGroup; }
    void SetABString(ABTest _abName);
    ABTest GetABString();
    int GetLanguage() { return data().GetLanguage(); }
    void SetLanguage(int _value);
};
