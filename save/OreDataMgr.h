#pragma once
// Owner of the ore record.

#include <string_view>

#include "save/DataCtrl.h"
#include "save/OreData.h"

class OreDataMgr : public DataCtrl<OreDataMgr, OreData> {
  public:
    static constexpr std::string_view FileName = "/json/ore.json";

    int GetOreNum(int equipID);
    // Adds ores and writes at once. True when the total reached `needNum`; a weapon's first
    // ores always answer false, whatever the count.
    bool UpdateOre(int equipID, int num, int needNum);

    OreFrameData* Find(int equipID);
};
