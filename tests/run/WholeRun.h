#pragma once
// Whole runs of the built game, autoplayed through the pointer, with the songs that are not
// built in downloaded from a real cadence-cdn on loopback ports: the suite's content server,
// a fresh data folder for each run, and reading a run's outcome line and log.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/assets/ImageFile.h"
#include "tests/net/CdnProcess.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/Pictures.h"

namespace runtest {

namespace fs = std::filesystem;

struct GameRun {
    int code = -1;
    std::string out;  // standard output
    std::string log;  // the log (standard error)
};

// The outcome line's fields by name; empty when the output has no such line.
inline std::map<std::string, int> OutcomeOf(const std::string& out) {
    static const std::regex line(
        R"(stars=(\d+) score=(\d+) max_combo=(\d+) struck=(\d+) missed=(\d+) coins=(\d+))");
    std::smatch m;
    if (!std::regex_search(out, m, line)) return {};
    return {{"stars", std::stoi(m[1])},  {"score", std::stoi(m[2])},  {"max_combo", std::stoi(m[3])},
            {"struck", std::stoi(m[4])}, {"missed", std::stoi(m[5])}, {"coins", std::stoi(m[6])}};
}

inline std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The song ids of the shipped table, in table order.
inline std::vector<int> TableSongs() {
    std::ifstream in(fs::path(CADENCE_SOURCE_DIR) / "assets/csv/song_list.csv");
    std::vector<int> ids;
    std::string row;
    std::getline(in, row);  // header
    while (std::getline(in, row)) {
        if (!row.empty() && std::isdigit(static_cast<unsigned char>(row[0]))) ids.push_back(std::stoi(row));
    }
    return ids;
}

inline bool SongsGenerated() {
    const fs::path gen(CADENCE_GEN_DIR);
    return fs::exists(gen / "cdn" / "mp3" / "2210.mp3") && fs::exists(gen / "content" / "mp3" / "2253.mp3");
}

// The first error line of a log, empty when there is none.
inline std::string FirstError(const std::string& log) {
    const size_t at = log.find(" E [");
    if (at == std::string::npos) return {};
    const size_t start = log.rfind('\n', at);
    const size_t end = log.find('\n', at);
    return log.substr(start == std::string::npos ? 0 : start + 1,
                      end == std::string::npos ? std::string::npos : end - start);
}

// One content server for the whole suite; each game run gets a fresh data folder.
class WholeRun : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!SongsGenerated()) return;
        scratch = std::make_unique<nettest::ScratchDir>();
        certs = nettest::MakeCerts(scratch->Path() / "certs");
        cdn = std::make_unique<nettest::CdnProcess>();
        std::string error;
        if (certs.ca.empty() || !cdn->Start({"--cert", certs.cert.string(), "--cert-key", certs.key.string()},
                                            scratch->Path(), &error)) {
            startError = error.empty() ? "no certificates" : error;
            cdn.reset();
        }
    }
    static void TearDownTestSuite() {
        cdn.reset();
        scratch.reset();
    }
    void SetUp() override {
        if (!SongsGenerated()) GTEST_SKIP() << "songs are not generated (build the content first)";
        ASSERT_TRUE(cdn) << "cadence-cdn: " << startError;
    }

    // Runs the game with these arguments on a data folder of its own (kept across runs of
    // one test when `dataDir` is given).
    GameRun Play(const std::string& args, const fs::path& dataDir, bool headless = true, int cdnPort = 0) {
        static int serial = 0;
        const fs::path err = scratch->Path() / ("log-" + std::to_string(++serial) + ".txt");
        // The GL driver leaks at exit under the leak checker; drawing runs go without it.
        const std::string leaks =
            headless ? "" : "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" ";
        const std::string cmd =
            "env " + leaks + "CADENCE_CDN_HOST=127.0.0.1:" + std::to_string(cdnPort ? cdnPort : cdn->Port()) +
            " CADENCE_TIME_URL=http://127.0.0.1:" + std::to_string(cdn->TimePort()) +
            "/time CADENCE_CA_FILE=" + certs.ca.string() + " " + CADENCE_BINARY_DIR + "/cadence" +
            (headless ? " --headless" : "") + " --data-dir " + dataDir.string() + " " + args + " 2>" +
            err.string();
        GameRun r;
        FILE* pipe = popen(cmd.c_str(), "r");
        if (!pipe) return r;
        char buf[512];
        while (fgets(buf, sizeof buf, pipe)) r.out += buf;
        const int status = pclose(pipe);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.log = ReadAll(err);
        return r;
    }
    fs::path FreshData(const std::string& name) {
        const fs::path dir = scratch->Path() / ("data-" + name + "-" + std::to_string(++folders));
        fs::create_directories(dir);
        return dir;
    }

    static inline std::unique_ptr<nettest::ScratchDir> scratch;
    static inline nettest::Certs certs;
    static inline std::unique_ptr<nettest::CdnProcess> cdn;
    static inline std::string startError;
    int folders = 0;
};

}  // namespace runtest
