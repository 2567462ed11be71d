// The generated songs as the tests find them: which songs, where their files are, and
// whether the generated folder holds the content of the scores in the tree at all.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/content_songs/ChartReader.h"
#include "tests/support/BuildPaths.h"

namespace content_test {

struct SongFile {
    int id;
    const char* folder;  // built in (content) or downloaded (cdn)
};

const std::vector<SongFile>& Songs();

std::filesystem::path GenDir();
std::filesystem::path ChartPath(int id);
std::filesystem::path Mp3Path(const SongFile& song);
std::filesystem::path ScorePath(int id);

std::string ReadFile(const std::filesystem::path& path);

// Reads a song's chart strictly; a failure is a test failure.
Chart LoadChart(int id);

// Block start times of a chart, in seconds.
std::vector<double> BlockTimes(const Chart& chart);

// Empty when `gen` holds the complete content of the scores under `scores`; otherwise why
// not (nothing generated, an unfinished copy, or content of other scores).
std::string MissingContent(const std::filesystem::path& gen, const std::filesystem::path& scores);

}  // namespace content_test

// Tests of generated content skip without it: a build with the content off, or a folder
// left from other scores, is not a failure of the songs.
#define REQUIRE_CONTENT()                                                                         \
    do {                                                                                          \
        const std::string why = content_test::MissingContent(                                     \
            content_test::GenDir(), std::filesystem::path(CADENCE_SOURCE_DIR) / "assets/scores"); \
        if (!why.empty()) GTEST_SKIP() << why;                                                    \
    } while (false)
