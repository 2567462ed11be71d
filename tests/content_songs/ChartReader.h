// A small strict reader of the chart grammar, kept apart from the game's own reader so that
// the generated charts are checked against the format itself.
#pragma once

#include <string>
#include <vector>

namespace content_test {

enum class EntryKind { Empty, Block, End };

struct ChartEntry {
    EntryKind kind = EntryKind::Empty;
    char effect = 0;  // 0 (none) or B, C, D, E, F
    int units = 0;
    double start = 0;  // seconds
};

struct Chart {
    int id = 0;
    std::string name;
    std::string author;
    double bpm = 0;
    std::vector<ChartEntry> entries;
    double totalSeconds = 0;
};

// Reads a chart file; false with a reason when any part of it is not in the strict form.
bool ReadChart(const std::string& json, Chart& chart, std::string& why);

}  // namespace content_test
