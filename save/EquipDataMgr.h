#pragma once
// Owner of the weapon record. Lookups use the first entry with the id.

#include <string>
#include <string_view>

#include "save/DataCtrl.h"
#include "save/EquipDatas.h"

class EquipDataMgr : public DataCtrl<EquipDataMgr, EquipDatas> {
  public:
    static constexpr std::string_view FileName = "/json/equip.json";

    // One more rewarded ad watched for the weapon.
    void AddProgress(int equipID);
    int GetProgress(int equipID);
    // Owned and in use.
    void GetAEquip(int _equipID);
    // Owned, not put in use.
    void GetChestEquip(int _equipID);
    void Equipped(int _equipID);
    std::string GetEquipedID() { return std::to_string(data().equipID); }
    // Whether the list has an entry for the weapon, owned or only in progress.
    bool IsGet(int equipID) { return Find(equipID) != nullptr; }

    EquipData* Find(int equipID);

  private:
    EquipData& FindOrAdd(int equipID);
};
