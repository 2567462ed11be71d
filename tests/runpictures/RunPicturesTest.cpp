// Pictures of runs under a real window (Xvfb in the tests): each run scene, a film strip of a
// song's first seconds and one of a new player's first minutes. The window runs on the frame
// clock, so the pictures are the same however busy the machine is.

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/assets/ImageFile.h"
#include "tests/run/WholeRun.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace runtest;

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
                                     " --frame-ms 16.667 --frames 840 --screenshot " + shot.string(),
                                 FreshData("shot"), false);
        EXPECT_EQ(FirstError(run.log), "");
        ExpectARunInProgress(shot);
    }
}

TEST_F(WholeRun, FilmOfASongsFirstSeconds) {
    if (!testing_support::HaveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
    const fs::path film = PictureFolder() / "film-2209";
    fs::remove_all(film);
    const GameRun run =
        Play("--autoplay --skip-tutorial --song 2209 --frame-ms 16.667 --frames 1320 --film " +
                 film.string() + " --every 0.5",
             FreshData("film"), false);
    EXPECT_EQ(FirstError(run.log), "");
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(film)) pictures += entry.path().extension() == ".png";
    EXPECT_GE(pictures, 40);
    ExpectARunInProgress(film / "frame_00030.png");
}

class WalkFilm : public WholeRun {
  protected:
    // Films a walk of tests/run/walks/ in the window on the frame clock into
    // pictures/run/film-<walk>/, with contact sheets of sixty pictures beside it; the pictures
    // in order.
    std::vector<fs::path> FilmWalk(const std::string& walk, const fs::path& data, double every);
};

std::vector<fs::path> WalkFilm::FilmWalk(const std::string& walk, const fs::path& data, double every) {
    const fs::path film = PictureFolder() / ("film-" + walk);
    fs::remove_all(film);
    const fs::path script = fs::path(CADENCE_SOURCE_DIR) / "tests/run/walks" / (walk + ".txt");
    const GameRun run = Play("--script " + script.string() + " --frame-ms 16.667 --film " + film.string() +
                                 " --every " + std::to_string(every),
                             data, false);
    EXPECT_EQ(run.code, 0) << run.out << run.log;
    std::vector<fs::path> pictures;
    if (!fs::is_directory(film)) return pictures;
    for (const auto& entry : fs::directory_iterator(film)) {
        if (entry.path().extension() == ".png") pictures.push_back(entry.path());
    }
    std::sort(pictures.begin(), pictures.end());
    for (size_t first = 0; first < pictures.size(); first += 60) {
        const std::vector<fs::path> part(
            pictures.begin() + static_cast<std::ptrdiff_t>(first),
            pictures.begin() + static_cast<std::ptrdiff_t>(std::min(pictures.size(), first + 60)));
        const fs::path sheet =
            PictureFolder() / ("film-" + walk + "-sheet-" + std::to_string(first / 60 + 1) + ".png");
        EXPECT_TRUE(testing_support::WriteContactSheet(part, sheet, 10, 96)) << sheet;
    }
    return pictures;
}

// A new player's first minutes (the tutorial run, the ore mine, the results, the song list,
// the download, the bought song played through, back to the menu) a picture a second, then
// the next launch (the sign-in offer, the shop, the songs, the weapon picker) four a second.
TEST_F(WalkFilm, ANewPlayersFirstMinutesAndNextLaunch) {
    if (!testing_support::HaveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
    const fs::path data = FreshData("walk-film");
    const std::vector<fs::path> first = FilmWalk("first-minutes", data, 1.0);
    // Two runs of the songs alone take more than two minutes of game time.
    ASSERT_GE(first.size(), 120u);
    // The tutorial run is on screen ten seconds in.
    ExpectARunInProgress(first[10]);
    const std::vector<fs::path> next = FilmWalk("next-launch", data, 0.25);
    EXPECT_GE(next.size(), 20u);
}

// Autoplay with no song plays every run the game starts, a new player's tutorial first, and
// the game goes on after it: two minutes on the frame clock, a picture every ten seconds. The
// tutorial run's line comes within the first minute, and the pictures go on to the end, where
// a song's run would have ended the game.
TEST(AutoplayFilm, WithoutASongPlaysTheTutorialAndTheGameGoesOn) {
    if (!testing_support::HaveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
    testing_support::TempDir dir;
    const fs::path film = dir.Path() / "film";
    const std::string cmd = std::string(CADENCE_BINARY_DIR) +
                            "/cadence --autoplay --frame-ms 16.667 --frames 7200 --film " + film.string() +
                            " --every 10 --data-dir " + (dir.Path() / "data").string() + " 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    std::array<char, 256> buf{};
    while (fgets(buf.data(), buf.size(), pipe)) out += buf.data();
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    const size_t line = out.find("stars=3 ");
    ASSERT_NE(line, std::string::npos) << out;
    EXPECT_NE(out.find("missed=0", line), std::string::npos) << out;
    size_t pictures = 0;
    for (const auto& entry : fs::directory_iterator(film)) pictures += entry.is_regular_file();
    EXPECT_GE(pictures, 12u);
}

}  // namespace
