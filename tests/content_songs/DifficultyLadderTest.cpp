// The difficulty ladder: each song's measured difficulty from its chart and its placement
// pattern, and the level the song table shows, which must agree with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/content_songs/SongFiles.h"

namespace {

namespace fs = std::filesystem;

// Rows of a shipped table by their first column, each as its cells by header name.
std::map<int, std::map<std::string, std::string>> ReadTable(const std::string& name) {
    std::istringstream in(content_test::ReadFile(fs::path(CADENCE_SOURCE_DIR) / "assets/csv" / name));
    std::map<int, std::map<std::string, std::string>> rows;
    auto split = [](const std::string& line) {
        std::vector<std::string> cells;
        std::istringstream s(line);
        std::string cell;
        while (std::getline(s, cell, ',')) cells.push_back(cell);
        return cells;
    };
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> header = split(line);
    while (std::getline(in, line)) {
        const std::vector<std::string> cells = split(line);
        if (cells.empty()) continue;
        auto& row = rows[std::stoi(cells[0])];
        for (size_t i = 0; i < cells.size() && i < header.size(); ++i) row[header[i]] = cells[i];
    }
    return rows;
}

// Whether the game places a block of this entry length somewhere else than the last one, by
// the placement pattern: a change of direction the player has to follow.
bool Moves(int units, int pattern) {
    if (units == 8) return pattern == 3;
    if (units >= 9 && units <= 16) return pattern >= 1;
    return true;  // quarter-length entries always step, longer and shorter ones jump
}

struct Measure {
    int id = 0;
    std::string level;
    int pattern = 0;
    double bpm = 0;
    int blocks = 0;
    double perSecond = 0;  // blocks a second between the first and the last block's end
    double movesPerSecond = 0;
    double longShare = 0;  // share of the blocks that are held (long pieces)
    double score = 0;
};

Measure MeasureSong(int id, const std::string& level, int pattern) {
    Measure m;
    m.id = id;
    m.level = level;
    m.pattern = pattern;
    const content_test::Chart chart = content_test::LoadChart(id);
    m.bpm = chart.bpm;
    double first = -1, end = 0;
    int moves = 0, held = 0;
    for (const auto& e : chart.entries) {
        if (e.kind != content_test::EntryKind::Block) continue;
        if (first < 0) first = e.start;
        end = e.start + e.units * 60.0 / (chart.bpm * 32);
        ++m.blocks;
        moves += Moves(e.units, pattern) ? 1 : 0;
        held += e.units > 16 ? 1 : 0;
    }
    const double span = end - first;
    if (m.blocks == 0 || span <= 0) return m;
    m.perSecond = m.blocks / span;
    m.movesPerSecond = moves / span;
    m.longShare = static_cast<double>(held) / m.blocks;
    // A held block keeps the finger on a path for its whole length: ten percent of the
    // blocks held weighs as much as one more block a second.
    m.score = m.perSecond + m.movesPerSecond + 10.0 * m.longShare;
    return m;
}

// The level a measured difficulty earns.
std::string LevelOf(double score) {
    if (score < 3.5) return "simple";
    if (score < 7.5) return "normal";
    return "hard";
}

TEST(DifficultyLadder, EverySongsLevelIsTheOneItsChartMeasures) {
    REQUIRE_CONTENT();
    const auto songs = ReadTable("song_list.csv");
    const auto patterns = ReadTable("difficulty.csv");
    std::vector<Measure> ladder;
    for (const auto& song : content_test::Songs()) {
        ASSERT_TRUE(songs.count(song.id) && patterns.count(song.id)) << song.id;
        ladder.push_back(MeasureSong(song.id, songs.at(song.id).at("levelType"),
                                     std::stoi(patterns.at(song.id).at("interval"))));
    }
    std::sort(ladder.begin(), ladder.end(),
              [](const Measure& a, const Measure& b) { return a.score < b.score; });
    // The ladder as the content notes show it, easiest first.
    std::printf("| id | level | pattern | tempo | blocks | blocks/s | moves/s | held | difficulty |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (const auto& m : ladder) {
        std::printf("| %d | %s | %d | %.2f | %d | %.2f | %.2f | %.1f %% | %.2f |\n", m.id, m.level.c_str(),
                    m.pattern, m.bpm, m.blocks, m.perSecond, m.movesPerSecond, 100.0 * m.longShare, m.score);
    }
    int hard = 0;
    for (const auto& m : ladder) {
        EXPECT_EQ(m.level, LevelOf(m.score)) << m.id << " measures " << m.score;
        hard += m.level == "hard" ? 1 : 0;
    }
    EXPECT_GE(hard, 3);
}

}  // namespace
