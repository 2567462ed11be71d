// A score laid out in time: every note with its start and end, and the chart's blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/music/Score.h"

namespace music {

struct NoteEvent {
    int64_t start = 0;  // units from the song's start
    int64_t end = 0;
    int channel = 0;
    int key = 60;
    int velocity = 90;
};

struct ChartBlock {
    int64_t start = 0;
    int64_t length = 0;  // entry length in units; more than 16 makes a held block
    char effect = 'x';   // x (none), B, C, D, E, F
    bool held = false;   // written with holds ('-') after it
};

struct Timeline {
    std::vector<NoteEvent> notes;  // sorted by start
    std::vector<ChartBlock> blocks;
    int64_t totalUnits = 0;
};

// Lays the score's form out in time and checks that every block starts on a note.
bool BuildTimeline(const Score& score, Timeline& timeline, std::string& error);

// Units to samples at the score's tempo.
double UnitsToSamples(const Score& score, double units);

// The chart's entry string ("main") for the blocks of a timeline.
std::string ChartMain(const Timeline& timeline);

// Duration letters for a length in units (Q = 512 … O = 1), largest first.
std::string DurationLetters(int64_t units);

}  // namespace music
