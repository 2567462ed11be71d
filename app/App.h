#pragma once
// The game program: options, boot and the frame loop on a chosen backend.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    bool headless = false;
    int64_t frames = -1;  // -1: until the window closes
    double frameMs = 1000.0 / 60.0;
    bool frameClock = false;  // a window on the frame clock (--frame-ms given without --headless)
    std::optional<std::filesystem::path> dataDir;
    std::optional<int> memoryMb;
    bool printState = false;
    bool showFps = false;  // the developers' frame-rate counter at the top of the window
    std::optional<std::filesystem::path> screenshot;  // PNG of the last frame (needs --frames)
    std::optional<int> song;                          // play this song as the song list would
    bool skipTutorial = false;                        // record the tutorial as done before anything starts
    bool autoplay = false;                            // the steering plays the run through the pointer
    double autoplayStopSeconds = -1.0;            // seconds into the song the steering lets go (< 0: never)
    std::optional<std::filesystem::path> film;    // a folder of numbered PNGs of the running game
    double filmEverySeconds = 0.5;                // game time between two pictures of the film
    std::optional<std::filesystem::path> script;  // a scenario to walk (docs/scenarios.md)
    std::optional<std::filesystem::path> strikeLog;  // one line per strike and miss
};

enum class ParseResult { Ok, Help, Error };

ParseResult ParseOptions(const std::vector<std::string>& args, AppOptions& options, std::string& message);
std::string Usage();

// Boots and runs the game; returns the process exit code.
int RunApp(const AppOptions& options);

// The pieces of RunApp, for tests that drive frames themselves.
bool OpenStorage(const AppOptions& options, std::string& error);
void Boot();
// One frame of the loop (after the backend began it at `gameTime`).
void RunFrame(double gameTime, const std::vector<int>& lifecycle);
void Shutdown();

}  // namespace app
