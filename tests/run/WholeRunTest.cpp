// Whole runs of the built game, headless, autoplayed through the pointer, with the songs
// that are not built in downloaded from a real cadence-cdn on loopback ports.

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
#include "tests/support/Pictures.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int code = -1;
    std::string out;  // standard output
    std::string log;  // the log (standard error)
};

// The outcome line's fields by name; empty when the output has no such line.
std::map<std::string, int> OutcomeOf(const std::string& out) {
    static const std::regex line(
        R"(stars=(\d+) score=(\d+) max_combo=(\d+) struck=(\d+) missed=(\d+) coins=(\d+))");
    std::smatch m;
    if (!std::regex_search(out, m, line)) return {};
    return {{"stars", std::stoi(m[1])},  {"score", std::stoi(m[2])},  {"max_combo", std::stoi(m[3])},
            {"struck", std::stoi(m[4])}, {"missed", std::stoi(m[5])}, {"coins", std::stoi(m[6])}};
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The song ids of the shipped table, in table order.
std::vector<int> TableSongs() {
    std::ifstream in(fs::path(CADENCE_SOURCE_DIR) / "assets/csv/song_list.csv");
    std::vector<int> ids;
    std::string row;
    std::getline(in, row);  // header
    while (std::getline(in, row)) {
        if (!row.empty() && std::isdigit(static_cast<unsigned char>(row[0]))) ids.push_back(std::stoi(row));
    }
    return ids;
}

bool SongsGenerated() {
    const fs::path gen(CADENCE_GEN_DIR);
    return fs::exists(gen / "cdn" / "mp3" / "2210.mp3") && fs::exists(gen / "content" / "mp3" / "2253.mp3");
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
    GameRun Play(const std::string& args, const fs::path& dataDir, bool headless = true) {
        static int serial = 0;
        const fs::path err = scratch->Path() / ("log-" + std::to_string(++serial) + ".txt");
        // The GL driver leaks at exit under the leak checker; drawing runs go without it.
        const std::string leaks =
            headless ? "" : "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" ";
        const std::string cmd = "env " + leaks + "CADENCE_CDN_HOST=127.0.0.1:" + std::to_string(cdn->Port()) +
                                " CADENCE_TIME_URL=http://127.0.0.1:" + std::to_string(cdn->TimePort()) +
                                "/time CADENCE_CA_FILE=" + certs.ca.string() + " " + CADENCE_BINARY_DIR +
                                "/cadence" + (headless ? " --headless" : "") + " --data-dir " +
                                dataDir.string() + " " + args + " 2>" + err.string();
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

class EverySong : public WholeRun, public ::testing::WithParamInterface<int> {};

TEST_P(EverySong, AutoplayEndsWithThreeStarsAndNoMiss) {
    const int song = GetParam();
    const GameRun run = Play("--autoplay --skip-tutorial --song " + std::to_string(song), FreshData("song"));
    const auto outcome = OutcomeOf(run.out);
    ASSERT_FALSE(outcome.empty()) << "no outcome line; log:\n" << run.log.substr(0, 4000);
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(outcome.at("stars"), 3) << run.out;
    EXPECT_EQ(outcome.at("missed"), 0) << run.out;
    EXPECT_GT(outcome.at("struck"), 50) << run.out;
    EXPECT_EQ(outcome.at("max_combo"), outcome.at("struck")) << "a strike broke the combo: " << run.out;
    EXPECT_GT(outcome.at("coins"), 30) << run.out;
    EXPECT_EQ(run.log.find(" E ["), std::string::npos) << run.log.substr(0, 4000);

    // One vibration for every strike and every miss (vibration is on in a new profile).
    std::smatch v;
    ASSERT_TRUE(std::regex_search(run.log, v, std::regex(R"(vibration requests: (\d+)\n)")))
        << run.log.substr(0, 4000);
    EXPECT_EQ(std::stoi(v[1]), outcome.at("struck") + outcome.at("missed"));

    // A finger, not a teleport: never faster than a screen width in 0.1 s.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.log, m, std::regex(R"(fastest move ([0-9.]+) screen widths)")));
    EXPECT_LE(std::stod(m[1]), 10.0 + 1e-6);
}

std::vector<int> SongsToPlay() {
#if defined(CADENCE_RUN_FEW_SONGS)
    return {2209, 2211, 2212};  // one built in, one downloaded, one of the fourth theme
#else
    return TableSongs();
#endif
}

INSTANTIATE_TEST_SUITE_P(Table, EverySong, ::testing::ValuesIn(SongsToPlay()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param);
                         });

TEST_F(WholeRun, TheSameSongAutoplayedTwiceGivesTheSameLine) {
    const GameRun first = Play("--autoplay --skip-tutorial --song 2210", FreshData("twice"));
    const GameRun second = Play("--autoplay --skip-tutorial --song 2210", FreshData("twice"));
    ASSERT_FALSE(OutcomeOf(first.out).empty()) << first.log.substr(0, 4000);
    EXPECT_EQ(first.out, second.out);
}

TEST_F(WholeRun, AFreshProfilePlaysTheTutorialRun) {
    const GameRun run = Play("--autoplay --song 2253", FreshData("tutorial"));
    const auto outcome = OutcomeOf(run.out);
    ASSERT_FALSE(outcome.empty()) << run.log.substr(0, 4000);
    EXPECT_EQ(run.code, 0);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.log, m, std::regex(R"(playable length (\d+) ms, (\d+) blocks made)")))
        << run.log.substr(0, 4000);
    EXPECT_EQ(std::stoi(m[1]), 39500);
    EXPECT_LE(std::stoi(m[2]), 300);
    EXPECT_EQ(outcome.at("missed"), 0);
}

TEST_F(WholeRun, LettingGoOfTheWeaponEndsInDeath) {
    // The steering plays the first ten seconds, then the blocks go by unstruck.
    const GameRun run = Play("--autoplay --skip-tutorial --autoplay-stop 10 --song 2216", FreshData("death"));
    const auto outcome = OutcomeOf(run.out);
    ASSERT_FALSE(outcome.empty()) << run.log.substr(0, 4000);
    EXPECT_EQ(run.code, 1);
    EXPECT_GT(outcome.at("struck"), 0);
    EXPECT_GE(outcome.at("missed"), 3);  // song 2216 starts with 3 health
    EXPECT_LT(outcome.at("stars"), 3);
}

TEST_F(WholeRun, NoVibrationWhenTheSettingIsOff) {
    const fs::path data = FreshData("quiet");
    fs::create_directories(data / "json");
    std::ofstream(data / "json" / "appSetData.json") << R"({"Sound":0,"Vibration":1})";
    const GameRun run = Play("--autoplay --skip-tutorial --autoplay-stop 12 --song 2253", data);
    const auto outcome = OutcomeOf(run.out);
    ASSERT_FALSE(outcome.empty()) << run.log.substr(0, 4000);
    ASSERT_GT(outcome.at("struck") + outcome.at("missed"), 0);
    EXPECT_NE(run.log.find("vibration requests: 0\n"), std::string::npos) << run.log.substr(0, 4000);
}

TEST_F(WholeRun, BadSongsGetTheirExitCodes) {
    const GameRun unknown = Play("--song 123456", FreshData("bad"));
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.log.find("2253"), std::string::npos) << "the message lists the songs: " << unknown.log;
}

// Where reviewers find the pictures of runs: <build>/pictures/run/.
fs::path PictureFolder() {
    const fs::path dir = fs::path(CADENCE_BINARY_DIR) / "pictures" / "run";
    fs::create_directories(dir);
    return dir;
}

// A picture of a run in progress: mostly the night sky, with a bright track, blocks and the
// weapon in front of it, so it has many colours and bright pixels in the lower half.
void ExpectARunInProgress(const fs::path& file) {
    const auto picture = platform::ReadPng(file);
    ASSERT_TRUE(picture) << "no picture " << file;
    const int w = picture->width;
    const int h = picture->height;
    const int bright = testing_support::CountPixels(*picture, {0, h / 2, w, h},
                                                    [](int r, int g, int b) { return r + g + b > 3 * 150; });
    EXPECT_GT(bright, w * h / 400) << file << ": the lower half has almost nothing bright";
    std::vector<bool> seen(1 << 15);
    int colours = 0;
    for (int y = 0; y < h; y += 2) {
        for (int x = 0; x < w; x += 2) {
            const uint8_t* p = picture->At(x, y);
            const int key = (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3);
            if (!seen[key]) {
                seen[key] = true;
                ++colours;
            }
        }
    }
    EXPECT_GT(colours, 200) << file << ": too few colours for a run in progress";
}

TEST_F(WholeRun, EachRunSceneOnScreen) {
    if (!testing_support::HaveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
    // One song of each theme: each plays in its own scene.
    for (int song : {2210, 2209, 2211}) {
        const fs::path shot = PictureFolder() / ("scene-" + std::to_string(song) + ".png");
        fs::remove(shot);
        const GameRun run = Play("--autoplay --skip-tutorial --song " + std::to_string(song) +
                                     " --frames 840 --screenshot " + shot.string(),
                                 FreshData("shot"), false);
        EXPECT_EQ(run.log.find(" E ["), std::string::npos) << run.log.substr(0, 4000);
        ExpectARunInProgress(shot);
    }
}

TEST_F(WholeRun, FilmOfASongsFirstSeconds) {
    if (!testing_support::HaveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
    const fs::path film = PictureFolder() / "film-2209";
    fs::remove_all(film);
    const GameRun run =
        Play("--autoplay --skip-tutorial --song 2209 --frames 1320 --film " + film.string() + " --every 0.5",
             FreshData("film"), false);
    EXPECT_EQ(run.log.find(" E ["), std::string::npos) << run.log.substr(0, 4000);
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(film)) pictures += entry.path().extension() == ".png";
    EXPECT_GE(pictures, 40);
    ExpectARunInProgress(film / "frame_00030.png");
}

}  // namespace
