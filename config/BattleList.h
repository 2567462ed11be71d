/*
 * Ties the columns of the battle table to struct members and serves the rows through one shared
 * manager, which reads the file on its first lookup.
 */
#pragma once
// The battle ranks: one row per rank, keyed by rank id.

#include <array>
#include <cstdint>
#include <string>

#include "config/CsvBaseMgr.h"
#include "config/CsvField.h"
#include "frame/Singleton.h"

struct BattleList {
    int32_t id = 0;
    int32_t count = 0;  // stars needed to reach the rank
    std::string icon;
    std::string describe;  // rank name
    int32_t gifttype = 0;
    int32_t giftcount = 0;
    int32_t max = 0;
    int32_t min = 0;

    static constexpr std::string_view TypeName = "BattleList";
    // The length is part of the return type, so a new column needs a member, an entry here and a
    // higher count. A count raised without an entry would leave a blank field description at the
    // end.
    static constexpr std::array<CsvField<BattleList>, 8> Fields() {
        return {{{"id", &BattleList::id},
                 {"count", &BattleList::count},
                 {"icon", &BattleList::icon},
                 {"describe", &BattleList::describe},
                 {"gifttype", &BattleList::gifttype},
                 {"giftcount", &BattleList::giftcount},
                 {"max", &BattleList::max},
                 {"min", &BattleList::min}}};
    }
};

class BattleMgr : public CsvBaseMgr<BattleList>, public Utils::Singleton<BattleMgr> {
  protected:
    std::string filePath() const override { return "csv/battle"; }
};
