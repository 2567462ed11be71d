#pragma once
// What each rewarded ad pays, dispatched to the part of the game that owns the reward.
// Called by AdvertMgr's frame step once per earned reward, on the frame thread.

#include "services/ADRewardType.h"

// Pays `type` with `idOrCount`; false when nothing was paid (a type no screen asks for, a
// revive that came after the run left Died, a song that could not be added).
bool PayAdReward(ADRewardType type, int idOrCount);
