// Timing from outside the game: the strike log of a run, a calibration walked through the
// settings that moves the next run's strikes by the tapped offset, and a log that cannot be
// written.

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "tests/run/WholeRun.h"
#include "tests/support/BuildPaths.h"

namespace {

using namespace runtest;

struct StrikeLine {
    bool strike = false;
    double chart = 0.0, clock = 0.0, heard = 0.0;
    long frame = 0;
};

std::vector<StrikeLine> ReadStrikes(const fs::path& file) {
    static const std::regex line(
        R"(^kind=(strike|miss) chart_ms=([-0-9.]+) clock_ms=(-?\d+) heard_ms=([-0-9.]+) frame=(\d+)$)");
    std::vector<StrikeLine> out;
    std::ifstream in(file);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        EXPECT_TRUE(std::regex_match(text, m, line)) << text;
        if (m.empty()) continue;
        out.push_back({m[1] == "strike", std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), std::stol(m[5])});
    }
    return out;
}

double MedianLate(const std::vector<StrikeLine>& strikes) {
    std::vector<double> late;
    for (const StrikeLine& s : strikes)
        if (s.strike) late.push_back(s.heard - s.chart);
    if (late.empty()) return 0.0;
    std::sort(late.begin(), late.end());
    return late[late.size() / 2];
}

TEST_F(WholeRun, TheStrikeLogHasALineForEveryStrikeAndMiss) {
    const fs::path data = FreshData("strikes");
    const fs::path log = data / "strikes.txt";
    // The steering lets go after ten seconds: strikes first, then misses until the run dies.
    const GameRun run =
        Play("--autoplay --skip-tutorial --autoplay-stop 10 --song 2216 --strike-log " + log.string(), data);
    const auto outcome = OutcomeOf(run.out);
    ASSERT_FALSE(outcome.empty()) << run.log.substr(0, 4000);
    const std::vector<StrikeLine> lines = ReadStrikes(log);
    const auto strikes =
        std::count_if(lines.begin(), lines.end(), [](const StrikeLine& s) { return s.strike; });
    EXPECT_EQ(strikes, outcome.at("struck"));
    EXPECT_EQ(static_cast<long>(lines.size()) - strikes, outcome.at("missed"));
    long lastFrame = 0;
    for (const StrikeLine& s : lines) {
        EXPECT_GE(s.frame, lastFrame);
        lastFrame = s.frame;
        // Headless, the clock is the device's count exactly; a strike lands within a frame of
        // its beat, a miss well after it.
        EXPECT_NEAR(s.clock, s.heard, 1.0);
        if (s.strike) {
            EXPECT_NEAR(s.heard, s.chart, 17.0);
        } else {
            EXPECT_GT(s.heard, s.chart);
        }
    }
}

TEST_F(WholeRun, AStrikeLogThatCannotBeWrittenStopsTheRunBeforeItPlays) {
    const fs::path data = FreshData("nolog");
    const GameRun run = Play(
        "--autoplay --skip-tutorial --song 2209 --strike-log " + (data / "no" / "such" / "dir.txt").string(),
        data);
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(OutcomeOf(run.out).empty()) << run.out;
    EXPECT_NE(run.log.find("cannot write the strike log"), std::string::npos) << run.log;
    EXPECT_FALSE(fs::exists(data / "json")) << "nothing started";

    const GameRun alone = Play("--strike-log " + (data / "log.txt").string(), data);
    EXPECT_EQ(alone.code, 2);
    EXPECT_NE(alone.log.find("--strike-log needs --song"), std::string::npos) << alone.log;
}

// Taps 40 ms late store an offset of 40 ms; the next run's strikes are heard 40 ms later
// against their chart times than a fresh profile's.
TEST_F(WholeRun, ACalibrationWithTapsFortyMsLateMovesTheNextRunsStrikesByIt) {
    const fs::path fresh = FreshData("uncalibrated");
    const GameRun before =
        Play("--autoplay --skip-tutorial --song 2209 --strike-log " + (fresh / "s.txt").string(), fresh);
    ASSERT_EQ(before.code, 0) << before.log.substr(0, 3000);

    const fs::path data = FreshData("calibrated");
    const fs::path walk = fs::path(CADENCE_SOURCE_DIR) / "tests/run/walks/calibrate-40ms-late.txt";
    const GameRun calibrate = Play("--frame-ms 10 --skip-tutorial --script " + walk.string(), data);
    ASSERT_EQ(calibrate.code, 0) << calibrate.out << FirstError(calibrate.log);
    std::smatch m;
    const std::string settings = ReadAll(data / "json" / "appSetData.json");
    ASSERT_TRUE(std::regex_search(settings, m, std::regex(R"("AudioOffset": (-?\d+))"))) << settings;
    EXPECT_NEAR(std::stoi(m[1]), 40, 5);

    const GameRun after =
        Play("--autoplay --skip-tutorial --song 2209 --strike-log " + (data / "s.txt").string(), data);
    ASSERT_EQ(after.code, 0) << after.log.substr(0, 3000);
    EXPECT_EQ(OutcomeOf(after.out).at("missed"), 0);
    const double moved = MedianLate(ReadStrikes(data / "s.txt")) - MedianLate(ReadStrikes(fresh / "s.txt"));
    EXPECT_NEAR(moved, 40.0, 5.0);
}

}  // namespace
