/*
 * Changes the profile for the rest of the game and decides when it reaches the disk. Ordinary
 * changes set dataChange and wait for a later WriteData, while the novice, grade and rank steps
 * call Save at once. Purchases check price and balance first, then leave the arithmetic and the
 * messages to UserData.
 */
#include "save/UserDataCtrl.h"

#include "platform/core/Log.h"
#include "save/SceneDataCtrl.h"

namespace {
constexpr std::string_view kTag = "save";
}  // namespace

void UserDataCtrl::AddGold(int count) {
    if (count == 0) return;
    data().AddGold(count);
    dataChange = true;
}

bool UserDataCtrl::Buy(int _cost) {
    if (_cost < 0) {
        platform::Logf(platform::LogLevel::Error, kTag, "Buy: negative price {}", _cost);
        return false;
    }
    if (data().goldCount < _cost) return false;
    // The cost is at least 0 here, so negating it cannot overflow, and the check above keeps the
    // purchase from taking the balance below 0: 120 coins at a cost of 100 leave 20.
    AddGold(-_cost);
    dataChange = true;
    return true;
}

bool UserDataCtrl::BuySong(int id, int num) {
    if (num < 0) {
        platform::Logf(platform::LogLevel::Error, kTag, "BuySong: negative price {}", num);
        return false;
    }
    UserData& profile = data();
    if (profile.goldCount < num) return false;
    // A song already owned counts as a success without a charge. The balance is checked first, so
    // an owned song priced above the balance still answers false.
    if (profile.HasSong(id)) {
        platform::LogWarning(kTag, "已经拥有歌曲 ，却再次购买 ？？");
        return true;
    }
    profile.AddNewSong(id);
    AddGold(-num);
    dataChange = true;
    return true;
}

bool UserDataCtrl::AdGetSong(int id) {
    if (id == -9999 || id == 0) return true;
    UserData& profile = data();
    if (profile.HasSong(id)) return false;
    profile.AddNewSong(id);
    dataChange = true;
    return true;
}

void UserDataCtrl::Reward(int songID, int count, int stars) {
    // A star change alone leaves the record unmarked; it goes out with the next marked write.
    data().ChangeStar(songID, stars);
    if (count != 0) {
        AddGold(count);
        dataChange = true;
    }
}

bool UserDataCtrl::SetTopScore(int _songID, int _score) {
    UserSongData* song = data().FindSong(_songID);
    // The score must beat the stored one; an equal score, or a song not owned, changes nothing.
    if (!song || song->topScore >= _score) return false;
    song->topScore = _score;
    dataChange = true;
    return true;
}

int UserDataCtrl::GetTopScore(int _songID) {
    const UserSongData* song = data().FindSong(_songID);
    return song ? song->topScore : 0;
}

int UserDataCtrl::GetDifficultyModel(int _songID) {
    const UserSongData* song = data().FindSong(_songID);
    return song ? song->difficultyModle : 0;
}

void UserDataCtrl::SetDifficultyModel(int _songID, int _state) {
    for (UserSongData& song : data().songDatas) {
        if (song.songID != _songID) continue;
        song.difficultyModle = _state;
        dataChange = true;
    }
}

void UserDataCtrl::SetThreeStar(int _songID, int _state) {
    for (UserSongData& song : data().songDatas) {
        if (song.songID != _songID) continue;
        song.Stars = 3;
        song.difficultyModle = _state;
        dataChange = true;
    }
}

void UserDataCtrl::RefeshThreeStar() {
    for (UserSongData& song : data().songDatas) {
        // Mode 0 means none chosen yet. Only three-star songs move to mode 1, and a mode already
        // chosen is kept.
        if (song.Stars == 3 && song.difficultyModle == 0) song.difficultyModle = 1;
    }
    dataChange = true;
}

void UserDataCtrl::ChangeMoveSpeed(float _speed) {
    if (data().moveSpeed == _speed) return;
    data().moveSpeed = _speed;
    dataChange = true;
}

void UserDataCtrl::WriteNovice() {
    if (data().FirstLogic != 0) return;
    data().FirstLogic = 1;
    // InstallScene only marks the scene record as changed. The Save below is for the profile, so
    // scene 6 goes out with the scene record's own write.
    SceneDataCtrl::Instance()->InstallScene(6);
    Save();
}

void UserDataCtrl::WriteGrade() {
    if (data().FirstGrade != 0) return;
    data().FirstGrade = 1;
    Save();
}

void UserDataCtrl::UpdateRank(int rankID, int starCount) {
    data().UpdateRank(rankID, starCount);
    Save();
}

void UserDataCtrl::ChangeFirstMiss() {
    data().FirstMiss = 1;
    dataChange = true;
}

void UserDataCtrl::ChangeFirsDied() {
    data().FirstDied = 1;
    dataChange = true;
}

// Tests and sets the flag in one call: the first call on a profile answers true, later ones false.
bool UserDataCtrl::FirstDifficulty() {
    if (data().FirstDifficulty != 0) return false;
    data().FirstDifficulty = 1;
    dataChange = true;
    return true;
}

void UserDataCtrl::SetABString(ABTest _abName) {
    data().abString = ABTestName(_abName);
    dataChange = true;
}

// A stored name that matches no ABTest value reads as Undefined.
ABTest UserDataCtrl::GetABString() { return ABTestFromName(data().abString).value_or(ABTest::Undefined); }

void UserDataCtrl::SetLanguage(int _value) {
    data().SetLanguage(_value);
    dataChange = true;
}
