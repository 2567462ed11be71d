#pragma once
// Owned weapons, their rewarded-ad unlock progress, and the weapon in use.

#include <vector>

#include "save/IData.h"
#include "save/JsonFields.h"

struct EquipData {
    int id = 0;
    int progress = 0;  // rewarded ads watched towards unlocking
    int isGet = 0;     // 1 = owned

    EquipData() = default;
    EquipData(int _id, int _progress, int _isGet) : id(_id), progress(_progress), isGet(_isGet) {}
    bool operator==(const EquipData&) const = default;
};
SAVE_RECORD_JSON(EquipData, id, progress, isGet)

struct EquipDatas : IData {
    int equipID = 1;
    int firstEquipID = 0;
    std::vector<EquipData> equipDatas;

    bool operator==(const EquipDatas&) const = default;
};
SAVE_RECORD_JSON(EquipDatas, equipID, firstEquipID, equipDatas)
