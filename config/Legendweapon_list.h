/*
 * Describes one line of the legendary weapon table, with two sets of name, icon and description,
 * and the singleton manager that names its resource.
 */
#pragma once
// Legendary weapons assembled from fragments: one row per weapon, keyed by weapon id.

#include <array>
#include <cstdint>
#include <string>

#include "config/CsvBaseMgr.h"
#include "config/CsvField.h"
#include "frame/Singleton.h"

struct Legendweapon_list {
    int32_t id = 0;
    std::string brokenName;
    std::string icon1;
    std::string description1;
    std::string fullName;
    std::string icon2;
    std::string description2;
    int32_t shardsNum = 0;  // fragments needed
    std::string sound;
    // A text member, so the number is not parsed while the table is read; code that compares it
    // with a play count has to convert it first.
    std::string trial;  // decimal play count at which a trial is offered

    static constexpr std::string_view TypeName = "Legendweapon_list";
    // Entries follow the order of the cells. A line of 8 cells fills id to shardsNum, leaves sound
    // and trial empty and logs one message naming sound.
    static constexpr std::array<CsvField<Legendweapon_list>, 10> Fields() {
        return {{{"id", &Legendweapon_list::id},
                 {"brokenName", &Legendweapon_list::brokenName},
                 {"icon1", &Legendweapon_list::icon1},
                 {"description1", &Legendweapon_list::description1},
                 {"fullName", &Legendweapon_list::fullName},
                 {"icon2", &Legendweapon_list::icon2},
                 {"description2", &Legendweapon_list::description2},
                 {"shardsNum", &Legendweapon_list::shardsNum},
                 {"sound", &Legendweapon_list::sound},
                 {"trial", &Legendweapon_list::trial}}};
    }
};

class LegendweaponMgr : public CsvBaseMgr<Legendweapon_list>, public Utils::Singleton<LegendweaponMgr> {
  protected:
    std::string filePath() const override { return "csv/legendweapon_list"; }
};
