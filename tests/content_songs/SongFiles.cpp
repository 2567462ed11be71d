/*
 * Locates the generated songs for the content tests and decides whether they match the scores in
 * the tree. A song's table entry picks the folder of its MP3, while charts and scores are found by
 * id alone. LoadChart passes a chart file's text through the strict reader, and MissingContent
 * compares hashes.
 */
#include "tests/content_songs/SongFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/BuildPaths.h"
#include "tools/music/ContentBuild.h"

namespace content_test {

namespace fs = std::filesystem;

// Tests also pick songs by position, so the order matters: Songs()[10] is 2218.
const std::vector<SongFile>& Songs() {
    static const std::vector<SongFile> songs = {
        {2209, "content"}, {2253, "content"}, {2210, "cdn"}, {2211, "cdn"}, {2212, "cdn"}, {2213, "cdn"},
        {2214, "cdn"},     {2215, "cdn"},     {2216, "cdn"}, {2217, "cdn"}, {2218, "cdn"}, {2219, "cdn"},
        {2220, "cdn"},     {2221, "cdn"},     {2222, "cdn"}, {2223, "cdn"}, {2224, "cdn"}, {2225, "cdn"},
        {2226, "cdn"},     {2227, "cdn"},     {2228, "cdn"}, {2229, "cdn"}, {2230, "cdn"}, {2231, "cdn"}};
    return songs;
}

fs::path GenDir() { return CADENCE_GEN_DIR; }

fs::path ChartPath(int id) { return GenDir() / "assets/Json/song" / (std::to_string(id) + "_all.json"); }

fs::path Mp3Path(const SongFile& song) {
    return GenDir() / song.folder / "mp3" / (std::to_string(song.id) + ".mp3");
}

fs::path ScorePath(int id) {
    return fs::path(CADENCE_SOURCE_DIR) / "assets/scores" / (std::to_string(id) + ".score");
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A failed read is recorded without stopping the test, which goes on with whatever ReadChart left
// in the chart.
Chart LoadChart(int id) {
    Chart chart;
    std::string why;
    EXPECT_TRUE(ReadChart(ReadFile(ChartPath(id)), chart, why)) << id << ": " << why;
    return chart;
}

std::vector<double> BlockTimes(const Chart& chart) {
    std::vector<double> times;
    for (const auto& e : chart.entries) {
        if (e.kind == EntryKind::Block) times.push_back(e.start);
    }
    return times;
}

// Returns the reason to skip, or an empty string when the content is current.
std::string MissingContent(const fs::path& gen, const fs::path& scores) {
    const std::string held = music::GeneratedHash(gen);
    if (held.empty()) return "songs are not generated in " + gen.string() + " (CADENCE_CONTENT is off)";
    std::vector<std::pair<std::string, std::string>> texts;
    std::string error;
    if (!music::ReadScores(scores, texts, error)) return error;
    // The soundfont goes into the hash beside the score texts.
    if (held != music::ContentHash(texts, CADENCE_SOUNDFONT))
        return "the generated songs are of other scores; build cadence_content_songs";
    return {};
}

}  // namespace content_test
