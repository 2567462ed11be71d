#pragma once
// A scenario: a walk through the game written as one step a line ("tap MainView/Top/Setting",
// "check save userData.goldCount = 300"). docs/scenarios.md describes the format. This file
// holds the parsed steps and the parser; ScenarioRunner plays them.

#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "config/InterfaceLanguages.h"
#include "gameplay/GameState.h"

namespace app {

// What a script may ask for, the same as the command line allows: a frame count as --frames
// takes, at most a day of game time in one wait, a clock between 1970 and the end of 9999.
inline constexpr size_t kMaxScenarioBytes = size_t{4} << 20;
inline constexpr int64_t kMaxScenarioFrames = int64_t{1} << 40;
inline constexpr double kMaxScenarioSeconds = 86400.0;
inline constexpr int64_t kLatestScenarioClockMs = int64_t{253402300799} * 1000;  // 9999-12-31 23:59:59 UTC

// A place on the screen: a node's centre (by path) or a point in canvas units (720 across
// the screen, origin bottom-left).
struct ScenarioTarget {
    std::string path;  // empty: `point`
    glm::vec2 point{0.0f};
};

// A length of time in seconds of game time, or in frames.
struct ScenarioDuration {
    double amount = 0.0;
    bool frames = false;
};

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };
std::string_view CompareOpText(CompareOp op);

struct TapStep {
    ScenarioTarget target;
    double within = 5.0;  // seconds the node may take to appear and become tappable
};
struct DragStep {
    ScenarioTarget from;
    ScenarioTarget to;
    ScenarioDuration over{0.3, false};
};
struct WaitStep {
    ScenarioDuration length;
};
struct WaitUntilStep {
    enum class What { Visible, Hidden, State, Text, Music } what = What::Visible;
    std::string path;
    GameState state = GameState::None;
    bool contains = false;  // Text: contains `text` rather than equals it
    std::string text;       // Music: the clip's name, empty for none
    double within = 10.0;
};
struct ClockSetStep {
    int64_t unixMs = 0;
};
struct ClockAdvanceStep {
    int64_t ms = 0;
};
struct ZoneStep {
    int offsetMinutes = 0;
};
struct LanguageStep {
    InterfaceLanguage language;
};
struct CheckTextStep {
    std::string path;
    bool contains = false;
    std::string expected;
};
struct CheckSaveStep {
    std::string field;  // "userData.goldCount", "userData.songDatas[songID=2209].Stars"
    CompareOp op = CompareOp::Equal;
    std::string expected;
    bool expectedIsText = false;  // quoted: compared as text, never as a number
};
struct CheckStateStep {
    GameState state = GameState::None;
};
struct CheckVisibleStep {
    std::string path;
    bool visible = true;
};
// What the music source plays: a clip's name (the built-in music is named by its song id),
// or nothing ("none": stopped, paused or without a clip).
struct CheckMusicStep {
    std::string clip;  // empty: none
};
struct CheckLayoutStep {
    bool allLanguages = false;
};
struct ScreenshotStep {
    std::filesystem::path file;
};
struct SongStep {
    int32_t songId = 0;
};
struct AutoplayStep {
    bool on = true;
};
// A key of the desktop: Escape is pressed once (the system back); a steering key is held
// for `hold`, then let go.
struct KeyStep {
    enum class Key { Escape, Left, Right, Up, Down } key = Key::Escape;
    ScenarioDuration hold{0.0, false};
};

using ScenarioAction =
    std::variant<TapStep, DragStep, WaitStep, WaitUntilStep, ClockSetStep, ClockAdvanceStep, ZoneStep,
                 LanguageStep, CheckTextStep, CheckSaveStep, CheckStateStep, CheckVisibleStep, CheckMusicStep,
                 CheckLayoutStep, ScreenshotStep, SongStep, AutoplayStep, KeyStep>;

struct ScenarioStep {
    int line = 0;
    std::string text;  // the line as written, without its comment
    ScenarioAction action;
};

struct Scenario {
    std::string file;  // for messages
    std::vector<ScenarioStep> steps;
};

// Parses a whole script. On a bad line returns none and sets `error` to
// "FILE:LINE: what is wrong".
std::optional<Scenario> ParseScenario(std::string_view text, const std::string& file, std::string& error);
// Reads and parses a script file; an unreadable file is an error too.
std::optional<Scenario> LoadScenario(const std::filesystem::path& path, std::string& error);

// "Wind" → GameState::Wind; none for another word.
std::optional<GameState> ParseGameState(std::string_view name);

}  // namespace app
