// The whole game against either server: a headless autoplayed run of a song that must be
// downloaded ends with the same result line from nginx as from cadence-cdn.

#include <gtest/gtest.h>

#include <regex>

#include "tests/edge/EdgeServers.h"
#include "tests/net/CdnProcess.h"
#include "tests/run/WholeRun.h"
#include "tests/support/BuildPaths.h"

namespace {

using namespace edgetest;

// If the game cannot be launched, the output stays empty, and the test stops at its check for an
// outcome.
struct Played {
    runtest::GameRun run;
    std::string cached;  // the song file the run left in its data folder
};

// Runs the game through a shell with its server, certificate and key set in the environment. Each
// server gets a data folder of its own; with a shared one the second run could find the first
// one's song and download nothing.
Played PlayAgainst(const Server& server, const fs::path& scratch) {
    const fs::path data = scratch / ("data-" + server.name);
    const fs::path log = scratch / ("log-" + server.name + ".txt");
    fs::create_directories(data);
    const std::string cmd = "env CADENCE_CDN_HOST=127.0.0.1:" + std::to_string(server.port) +
                            " CADENCE_TIME_URL=" + server.TimeUrl() +
                            " CADENCE_CA_FILE=" + CaFile().string() + " CADENCE_SIGN_KEY=" + Key() + " " +
                            CADENCE_BINARY_DIR + "/cadence --headless --data-dir " + data.string() +
                            " --autoplay --skip-tutorial --song 2211 2>" + log.string();
    Played played;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return played;
    char buf[512];
    while (fgets(buf, sizeof buf, pipe)) played.run.out += buf;
    // The output was read to its end before this, and pclose waits for the process to exit, so the
    // log file is complete when it is read below.
    const int status = pclose(pipe);
    // A run ended by a signal has no exit status and becomes -1, which differs from any status of
    // a normal exit.
    played.run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    played.run.log = ReadFile(log);
    played.cached = ReadFile(data / "mp3" / "2211.mp3");
    return played;
}

// Song downloads with status 200 in nginx's access log.
int SongsServedByNginx() {
    const std::string log = ReadFile(EdgeDir() / "nginx" / "logs" / "access.log");
    // Matches 12 digits, the masked signature and status 200, so refusals and partial replies are
    // not counted.
    static const std::regex served(R"re("GET /\d{12}/\*\*\*/mp3/2211\.mp3" 200 )re");
    return static_cast<int>(
        std::distance(std::sregex_iterator(log.begin(), log.end(), served), std::sregex_iterator()));
}

TEST(SameGame, ASongDownloadedFromNginxPlaysAsFromCadenceCdn) {
    const std::string song = ReadFile(SongRoot() / "mp3" / "2211.mp3");
    if (song.empty()) GTEST_SKIP() << "songs are not generated (build the content first)";
    const auto cdn = LoadServer("cdn");
    const auto nginx = LoadServer("nginx");
    ASSERT_TRUE(cdn && nginx) << "run the suite through ctest: its fixtures start both servers";
    nettest::ScratchDir scratch;

    const Played fromCdn = PlayAgainst(*cdn, scratch.Path());
    // The log also holds requests of earlier tests, so only the increase over this count tells
    // whether the second run downloaded its song.
    const int servedBefore = SongsServedByNginx();
    const Played fromNginx = PlayAgainst(*nginx, scratch.Path());

    ASSERT_FALSE(runtest::OutcomeOf(fromCdn.run.out).empty()) << fromCdn.run.log.substr(0, 4000);
    ASSERT_FALSE(runtest::OutcomeOf(fromNginx.run.out).empty()) << fromNginx.run.log.substr(0, 4000);
    // Compares the complete standard output of both runs, not just the outcome line.
    EXPECT_EQ(fromNginx.run.out, fromCdn.run.out);
    EXPECT_EQ(fromNginx.run.code, 0);
    EXPECT_EQ(runtest::FirstError(fromNginx.run.log), "");
    EXPECT_TRUE(fromNginx.cached == song) << "the song the run cached differs from the served one";
    EXPECT_EQ(SongsServedByNginx(), servedBefore + 1) << "the run did not download its song from nginx";
}

}  // namespace
