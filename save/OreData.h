#pragma once
// Ores mined per weapon towards its unlock.

#include <vector>

#include "save/IData.h"
#include "save/JsonFields.h"

struct OreFrameData {
    int num = 0;  // ores collected for the weapon
    int equipID = 0;
    bool state = false;  // true once num reached the weapon's requirement

    OreFrameData() = default;
    OreFrameData(int _equipID, int _num) : num(_num), equipID(_equipID) {}
    bool operator==(const OreFrameData&) const = default;
};
SAVE_RECORD_JSON(OreFrameData, num, equipID, state)

struct OreData : IData {
    std::vector<OreFrameData> oreFrameList;

    bool operator==(const OreData&) const = default;
};
SAVE_RECORD_JSON(OreData, oreFrameList)
