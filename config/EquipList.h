#pragma once
// The weapon table: one row per weapon, keyed by weapon id. The shop and the run read `name`
// as the thrown weapon's template, `showName` as the stand weapon's template and `equipName`
// as the name shown in the shop.

#include <array>
#include <cstdint>
#include <string>

#include "config/CsvBaseMgr.h"
#include "config/CsvField.h"
#include "frame/Singleton.h"

struct EquipList {
    int32_t id = 0;
    int32_t type = 0;     // −1: offered by the ore-mining tutorial
    int32_t quality = 0;  // the ore screen overwrites it with the player's ore count
    std::string icon;     // sprite in the weapon atlas
    std::string name;
    std::string describe;
    int32_t unlock = 0;  // 3: mined with ores
    int32_t cost = 0;    // coins, ad views or ores, by `unlock`
    std::string soundName;
    std::string showName;
    std::string equipName;

    static constexpr std::string_view TypeName = "EquipList";
    static constexpr std::array<CsvField<EquipList>, 11> Fields() {
        return {{{"id", &EquipList::id},
                 {"type", &EquipList::type},
                 {"quality", &EquipList::quality},
                 {"icon", &EquipList::icon},
                 {"name", &EquipList::name},
                 {"describe", &EquipList::describe},
                 {"unlock", &EquipList::unlock},
                 {"cost", &EquipList::cost},
                 {"soundName", &EquipList::soundName},
                 {"showName", &EquipList::showName},
                 {"equipName", &EquipList::equipName}}};
    }
};

class EquipListMgr : public CsvBaseMgr<EquipList>, public Utils::Singleton<EquipListMgr> {
  protected:
    std::string filePath() const override { return "csv/equip_list"; }
};
