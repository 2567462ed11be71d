// A whole song played by the steering, as the program runs it: headless, how much faster than
// real time a run goes, everything included (boot, the song's stream and mix, blocks, hits,
// effects, camera, scenery, coin lane); in the window, what each frame of the run costs the
// frame thread, drawing included. The per-part frame costs are in the other benchmarks.

#include <benchmark/benchmark.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>

#include "tests/support/BuildPaths.h"

namespace {

// Built-in, so no content server is needed: 2209 is 2:09 long.
constexpr int kSong = 2209;

// Runs the game on song `kSong` with `options` and a fresh data folder; what it printed, or
// nothing when it could not start or did not end well.
std::optional<std::string> PlaySong(const std::string& options, const std::filesystem::path& data) {
    const std::string cmd = std::string(CADENCE_BINARY_DIR) + "/cadence " + options + " --song " +
                            std::to_string(kSong) + " --data-dir " + data.string() + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, pipe)) out += buf;
    const int status = pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return out;
}

void BM_HeadlessWholeRun(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "cadence-bench-run";
    double songMs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        state.ResumeTiming();
        const std::optional<std::string> out = PlaySong("--headless --autoplay --skip-tutorial", data);
        std::smatch m;
        if (!out || !std::regex_search(*out, m, std::regex(R"(playable length (\d+) ms)"))) {
            state.SkipWithError("the run did not complete (are the songs generated?)");
            return;
        }
        songMs = std::stod(m[1]);
    }
    std::filesystem::remove_all(data);
    // Seconds of song per second of wall time.
    state.counters["x_real_time"] = benchmark::Counter(
        songMs / 1000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessWholeRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The boot as a player waits for it: a new process on a fresh data folder, from its start to
// its first frame drawn into the window (it exits after that frame; the exit is included).
// Needs a display (run under xvfb-run).
void BM_BootProcessToFirstDrawnFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "cadence-bench-boot";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        state.ResumeTiming();
        const std::string cmd = std::string(CADENCE_BINARY_DIR) + "/cadence --frames 1 --data-dir " +
                                data.string() + " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not draw its first frame");
            return;
        }
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_BootProcessToFirstDrawnFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Every frame of a whole windowed run of the song, as the player gets it: the hand, the
// weapon and its trail, blocks, glows, coins, scenery, effects and the heads-up display,
// drawn into the window on the frame clock (every frame drawn). The time of an iteration is
// the frame thread's CPU time of an average frame of play, game step plus drawing, from the
// figures the game logs at the end of the run. Needs a display (run under xvfb-run with a
// screen of at least 720 x 1560).
void BM_WindowedRunFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "cadence-bench-frame";
    double calls = 0.0;
    double callsMost = 0.0;
    double stepUs = 0.0;
    double drawMs = 0.0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        const std::optional<std::string> out = PlaySong("--autoplay --skip-tutorial --frame-ms 16.667", data);
        static const std::regex figures(
            R"(game step ([0-9.]+) us on average.*drawing ([0-9.]+) ms, ([0-9.]+) draw calls on average, (\d+) at most)");
        std::smatch m;
        if (!out || !std::regex_search(*out, m, figures)) {
            state.SkipWithError("the run did not complete in the window");
            return;
        }
        stepUs = std::stod(m[1]);
        drawMs = std::stod(m[2]);
        calls = std::stod(m[3]);
        callsMost = std::stod(m[4]);
        state.SetIterationTime(stepUs * 1e-6 + drawMs * 1e-3);
    }
    std::filesystem::remove_all(data);
    state.counters["step_us"] = stepUs;
    state.counters["draw_ms"] = drawMs;
    state.counters["drawCalls"] = calls;
    state.counters["drawCallsMost"] = callsMost;
}
BENCHMARK(BM_WindowedRunFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
