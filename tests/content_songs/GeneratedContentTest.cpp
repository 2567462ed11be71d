// When the generated folder counts as holding the songs: only a complete copy of the
// content of the scores in the tree. Anything less makes the content tests skip.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "tests/content_songs/SongFiles.h"
#include "tools/music/ContentBuild.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a temporary tree with a generated folder and a scores folder, so that the
// outcome depends on neither the real build output nor the real scores.
class GeneratedContent : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("cadence_gen_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The path contains the test's name, which keeps the tests apart; clearing it first
        // removes what an interrupted run may have left.
        fs::remove_all(root_);
        fs::create_directories(gen() / "assets/Json/song");
        fs::create_directories(scores());
        std::ofstream(scores() / "9.score") << "score 1\nid 9\n";
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path gen() const { return root_ / "gen"; }
    fs::path scores() const { return root_ / "scores"; }
    // Hashes the scores as they are at the time of the call, so a mark written from it matches
    // only until a score changes.
    std::string CurrentHash() const {
        std::vector<std::pair<std::string, std::string>> texts;
        std::string error;
        EXPECT_TRUE(music::ReadScores(scores(), texts, error)) << error;
        return music::ContentHash(texts, CADENCE_SOUNDFONT);
    }
    fs::path root_;
};

TEST_F(GeneratedContent, OnlyACompleteCopyOfTheseScoresCounts) {
    struct Case {
        const char* what;
        enum { None, Other, Current } mark;
        bool chart;  // a song's chart is there
        bool present;
    };
    const Case cases[] = {
        {"nothing generated", Case::None, false, false},
        {"charts without the copy's mark: a copy cut short", Case::None, true, false},
        {"content of other scores", Case::Other, true, false},
        {"a complete copy of these scores", Case::Current, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without mark and chart, so nothing carries over from the case before.
        // Removing a file that does not exist is not an error.
        fs::remove(gen() / ".content_songs_hash");
        fs::remove(gen() / "assets/Json/song/2209_all.json");
        if (c.chart) std::ofstream(gen() / "assets/Json/song/2209_all.json") << "{}";
        if (c.mark == Case::Other) std::ofstream(gen() / ".content_songs_hash") << std::string(64, 'a');
        // The temporary stream closes at the end of the statement, so the mark is on disk before
        // MissingContent looks for it.
        if (c.mark == Case::Current) std::ofstream(gen() / ".content_songs_hash") << CurrentHash();
        const std::string why = content_test::MissingContent(gen(), scores());
        // An empty reason means that the content counts as present.
        EXPECT_EQ(why.empty(), c.present) << why;
    }
}

TEST_F(GeneratedContent, AChangedScoreMakesTheCopyStale) {
    std::ofstream(gen() / ".content_songs_hash") << CurrentHash();
    // Shows that the mark is accepted first, so the refusal below can only come from the line
    // appended to the score.
    ASSERT_EQ(content_test::MissingContent(gen(), scores()), "");
    std::ofstream(scores() / "9.score", std::ios::app) << "title changed\n";
    EXPECT_NE(content_test::MissingContent(gen(), scores()), "");
}

// A render that died leaves its work folder in the cache; the next build that renders
// removes it, but not the folder of a build that is still running.
TEST_F(GeneratedContent, ARenderThatDiedLeavesNoWorkFolderBehind) {
    const fs::path cache = root_ / "cache";
    fs::create_directories(scores() / "sounds");
    fs::remove(scores() / "9.score");
    std::ofstream(scores() / "sounds/tick.score")
        << "score 1\nid 0\ntitle tick\nartist Test\noutput sound\nbpm 120\naudio tick.wav\nlength 0.2\n"
           "part n0 channel 0 program 0\nsection all 1\n  n0 32 C5 . . .\nform all\n";
    // No process has the highest pid; this test's own process is alive.
    const fs::path dead = cache / "0123.tmp999999999";
    const fs::path alive = cache / ("4567.tmp" + std::to_string(getpid()));
    fs::create_directories(dead / "cdn");
    fs::create_directories(alive);
    music::ContentOptions options;
    options.scores = scores();
    options.gen = gen();
    options.cache = cache;
    options.soundFont = CADENCE_SOUNDFONT;
    options.jobs = 1;
    std::string error;
    ASSERT_TRUE(music::BuildContent(options, error)) << error;
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(alive));
    EXPECT_TRUE(fs::exists(gen() / "tick.wav"));
}

}  // namespace
