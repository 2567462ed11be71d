// Whole runs of the built game, headless: every song of the table, the tutorial, a run of
// misses, vibration and bad songs.

#include "tests/run/WholeRun.h"
#include "tests/support/BuildPaths.h"

namespace {

using namespace runtest;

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
    EXPECT_EQ(FirstError(run.log), "");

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

TEST_F(WholeRun, ASongTheServerCannotDeliverEndsWithTheLoadingFailure) {
    // Nothing listens on port 1: the download fails as a network failure does.
    const GameRun run = Play("--autoplay --skip-tutorial --song 2214", FreshData("nonet"), true, 1);
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(OutcomeOf(run.out).empty()) << run.out;
    EXPECT_NE(run.log.find("could not be loaded"), std::string::npos) << run.log.substr(0, 4000);
}

// A new player's first minutes, walked by taps (tests/run/walks/first-minutes.txt): the tutorial
// starts by itself, the ore mine and the results follow, a song is bought with the coins it
// earned, downloaded and played to three stars; the events file holds the walk in order. Then
// the same player's next launch.
TEST_F(WholeRun, ANewPlayersFirstMinutes) {
    const fs::path data = FreshData("first");
    const fs::path walk = fs::path(CADENCE_SOURCE_DIR) / "tests/run/walks/first-minutes.txt";
    const GameRun run = Play("--script " + walk.string(), data);
    ASSERT_EQ(run.code, 0) << run.out << FirstError(run.log)
                           << run.log.substr(run.log.size() > 3000 ? run.log.size() - 3000 : 0);
    EXPECT_NE(run.out.find("scenario passed"), std::string::npos) << run.out;

    // The events that tell the story, in the order they were sent.
    std::vector<std::string> story;
    std::ifstream events(data / "analytics" / "events.jsonl");
    for (std::string line; std::getline(events, line);) {
        const auto name = line.find(R"("name":")");
        if (name == std::string::npos) continue;
        const std::string event = line.substr(name + 8, line.find('"', name + 8) - name - 8);
        if (event == "Game_start" || event == "Game_reward" || event == "Game_finish" ||
            event == "Coin_cost") {
            story.push_back(event + (line.find("Iron Orchard") != std::string::npos ? " 2211" : ""));
        }
    }
    const std::vector<std::string> expected{"Game_start",      "Game_reward",     "Game_finish",
                                            "Coin_cost",       "Game_start 2211", "Game_reward 2211",
                                            "Game_finish 2211"};
    EXPECT_EQ(story, expected);

    // The next launch opens the menu with the day's sign-in; the shop, the songs and the
    // picker open from it (tests/run/walks/next-launch.txt).
    const GameRun next =
        Play("--script " + (fs::path(CADENCE_SOURCE_DIR) / "tests/run/walks/next-launch.txt").string(), data);
    EXPECT_EQ(next.code, 0) << next.out << FirstError(next.log);
}

// A song unlocked by a rewarded ad, from a song server that answers after 5 s: the download
// screen is up at once (tests/run/walks/ad-song-loading.txt), not after the server answers.
TEST_F(WholeRun, ASongUnlockedByAnAdFromASlowServerShowsItsLoadingScreenAtOnce) {
    nettest::CdnProcess slow;
    std::string error;
    ASSERT_TRUE(
        slow.Start({"--cert", certs.cert.string(), "--cert-key", certs.key.string(), "--delay-ms", "5000"},
                   scratch->Path(), &error))
        << error;
    const fs::path walk = fs::path(CADENCE_SOURCE_DIR) / "tests/run/walks/ad-song-loading.txt";
    const GameRun run =
        Play("--skip-tutorial --script " + walk.string(), FreshData("adsong"), true, slow.Port());
    EXPECT_EQ(run.code, 0) << run.out << FirstError(run.log);
    EXPECT_NE(run.out.find("scenario passed"), std::string::npos) << run.out;
}

TEST_F(WholeRun, BadSongsGetTheirExitCodes) {
    const GameRun unknown = Play("--song 123456", FreshData("bad"));
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.log.find("2253"), std::string::npos) << "the message lists the songs: " << unknown.log;
}

}  // namespace
