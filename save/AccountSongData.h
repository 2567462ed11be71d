#pragma once
// The songs the player has finished at least once, in the order first finished.

#include <vector>

#include "save/IData.h"
#include "save/JsonFields.h"

struct AccountSongData : IData {
    std::vector<int> FirstSongIDs;

    bool operator==(const AccountSongData&) const = default;
};
SAVE_RECORD_JSON(AccountSongData, FirstSongIDs)
