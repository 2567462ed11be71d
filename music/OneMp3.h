#pragma once
// The chart in memory: a tempo and the ordered entries. Durations are in thirty-seconds of a
// beat (32 units = one beat at `bpm`); an entry lasts from its start to the next one's start.

#include <cstdint>
#include <string>
#include <vector>

enum class ChaptersType : int32_t { None = 0, Empty = 1, Cl = 2, End = 3 };

enum class ChapterEffectType : int32_t { None = 0, B1 = 1, C1 = 2, D1 = 3, E1 = 4, F1 = 5 };

struct Main {
    ChaptersType type = ChaptersType::None;
    int32_t blockLength = 0;  // units
    ChapterEffectType effectType = ChapterEffectType::None;
};

struct OneMp3 {
    int32_t id = 0;
    std::string name;
    std::string author;
    float bpm = 0.0f;
    std::string beats;
    std::string baseBeats;
    std::vector<Main> main;
    std::string second;  // always empty

    static constexpr int32_t UnitsPerBeat = 32;

    // Seconds of one unit at the chart's tempo.
    double SecondsPerUnit() const { return 60.0 / (static_cast<double>(bpm) * UnitsPerBeat); }
    double Seconds(int64_t units) const { return static_cast<double>(units) * SecondsPerUnit(); }
    // The start of every entry in units: the sum of the durations before it; the first
    // entry starts at 0.
    std::vector<int64_t> EntryStarts() const {
        std::vector<int64_t> starts;
        starts.reserve(main.size());
        int64_t at = 0;
        for (const Main& entry : main) {
            starts.push_back(at);
            at += entry.blockLength;
        }
        return starts;
    }
    int64_t TotalUnits() const {
        int64_t total = 0;
        for (const Main& entry : main) total += entry.blockLength;
        return total;
    }
};
