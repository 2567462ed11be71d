/*
 * Reads from the profile whether the tutorial is pending, and starts its song by setting both song
 * ids before the blocks are prepared.
 */
#include "player/NoviceGuide.h"

#include "gameplay/BlockLogic.h"
#include "gameplay/GameType.h"
#include "save/UserDataCtrl.h"
#include "ui/SongViewCtrl.h"

bool NoviceGuide::IsNoviceGuide() { return UserDataCtrl::Instance()->IsFirstLogic(); }

void NoviceGuide::PlaySong() {
    BlockLogic* blocks = BlockLogic::Instance();
    blocks->ToPalyMp3Id = auditionID;
    SongViewCtrl::Instance()->curSongID = auditionID;
    blocks->PrepareBlockAndSong(auditionID, GameType::Normal);
}
