// The text score of one song or sound: parts, sections, the form and the chart line.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace music {

// Length units of a score: 32 per beat, the same grid as the game's charts.
inline constexpr int kUnitsPerBeat = 32;
inline constexpr int kSampleRate = 44100;

enum class OutputKind { Song, Loop, Sound };

struct PartDef {
    std::string name;
    int channel = 0;
    int bank = 0;
    int program = 0;
    int volume = 100;  // channel volume, controller 7
    int pan = 64;
    int reverb = 40;
    int velocity = 90;  // default note velocity
    int octaveShift = 0;
};

// One line of a section: a part (or a drum of a drum part) and its steps.
struct Line {
    std::string part;
    std::string drum;  // empty unless the part is a drum part
    int step = 16;     // units per token
    std::vector<std::string> tokens;
};

struct Section {
    std::string name;
    int bars = 1;
    std::vector<Line> lines;         // consecutive lines of the same target are concatenated
    std::vector<std::string> chart;  // chart tokens, one per chart step
    int chartStep = 16;
};

struct Score {
    int id = 0;
    std::string title;
    std::string artist;
    OutputKind output = OutputKind::Song;
    double bpm = 120.0;
    int beatsPerBar = 4;
    // Where the second eighth of a beat falls, in units: 16 plays straight, 21 swings it
    // (about two thirds of the beat, the triplet feel); the sixteenths around it follow.
    int swingUnits = 16;
    std::string audioPath;     // relative to the generated folder
    std::string chartPath;     // empty when the score has no chart
    double lengthSeconds = 0;  // sounds only: rendered length
    std::vector<PartDef> parts;
    std::vector<Section> sections;
    std::vector<std::string> form;  // section names in play order
    int fadeUnits = 0;              // fade-out at the very end
    double loudness = 0;            // LUFS the output is mastered to; 0 = by output kind
};

// Mastering targets by kind: songs share one loudness, the menu and ore loops sit under
// them, and one-shots between (they play over the loops and must not jump out of a song).
inline constexpr double kSongLoudness = -14.0;
inline constexpr double kLoopLoudness = -18.0;
inline constexpr double kSoundLoudness = -16.0;
inline constexpr double kTruePeakCeilingDb = -2.0;  // where the limiter holds the peaks
inline constexpr double kMaxHeardPeakDb = -1.2;     // decoded: a margin under -1 dBTP

// The loudness a score is mastered to: its own, or its kind's.
double TargetLoudness(const Score& score);

// Parses a score; on failure returns false and sets error ("line N: why").
bool ParseScore(const std::string& text, Score& score, std::string& error);

// Maps a drum name (kick, snare, hat …) to its General MIDI key; -1 when unknown.
int DrumKey(const std::string& name);

// Parses a note name such as C4, F#3 or Bb2 into a MIDI key (C4 = 60); -1 when invalid.
int NoteKey(const std::string& name);

// True for a relative path made of plain names (no "..", no absolute root).
bool IsSafeRelativePath(const std::string& path);

}  // namespace music
