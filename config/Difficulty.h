/*
 * Describes one line of the difficulty table and the singleton manager that names its resource.
 * CsvDataTools, given this row type, walks Fields() beside the cells of a line and stores cell i
 * through entry i.
 */
#pragma once
// Per-song difficulty: one row per song, keyed by song id.

#include <array>
#include <cstdint>
#include <string>

#include "config/CsvBaseMgr.h"
#include "config/CsvField.h"
#include "frame/Singleton.h"

struct Difficulty {
    int32_t id = 0;
    float bpm = 0.0f;
    float newBpm = 0.0f;  // the tempo the song is played at
    int32_t bomb = 0;
    float interval = 0.0f;  // block-placement pattern, 0 to 3
    float intervalMin = 0.0f;
    float intervalMax = 0.0f;
    int32_t HardMode = 0;

    static constexpr std::string_view TypeName = "Difficulty";
    // Columns match by position, not by header text. A new column needs the same place here and in
    // the table, and a larger array size.
    static constexpr std::array<CsvField<Difficulty>, 8> Fields() {
        return {{{"id", &Difficulty::id},
                 {"bpm", &Difficulty::bpm},
                 {"newBpm", &Difficulty::newBpm},
                 {"bomb", &Difficulty::bomb},
                 {"interval", &Difficulty::interval},
                 {"intervalMin", &Difficulty::intervalMin},
                 {"intervalMax", &Difficulty::intervalMax},
                 {"HardMode", &Difficulty::HardMode}}};
    }
};

class DifficultyMgr : public CsvBaseMgr<Difficulty>, public Utils::Singleton<DifficultyMgr> {
  protected:
    std::string filePath() const override { return "csv/difficulty"; }
};
