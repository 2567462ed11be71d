/*
 * Looks up and grows the ore count kept for a weapon. GetOreNum and UpdateOre both go through
 * Find, whose pointer into the vector holds only until the list next grows.
 */
#include "save/OreDataMgr.h"

#include <algorithm>
#include <cstdint>
#include <limits>

OreFrameData* OreDataMgr::Find(int equipID) {
    auto& list = data().oreFrameList;
    auto it = std::find_if(list.begin(), list.end(),
                           [equipID](const OreFrameData& entry) { return entry.equipID == equipID; });
    return it == list.end() ? nullptr : &*it;
}

int OreDataMgr::GetOreNum(int equipID) {
    const OreFrameData* entry = Find(equipID);
    return entry ? entry->num : 0;
}

bool OreDataMgr::UpdateOre(int equipID, int num, int needNum) {
    bool reached = false;
    if (OreFrameData* entry = Find(equipID)) {
        int64_t total = static_cast<int64_t>(entry->num) + num;
        // The sum is made in 64 bits and capped: 2147483640 + 10 is stored as 2147483647 instead
        // of overflowing.
        entry->num = static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int>::max()));
        entry->state = entry->num >= needNum;
        reached = entry->state;
    } else {
        data().oreFrameList.emplace_back(equipID, num);
    }
    Save();
    return reached;
}
