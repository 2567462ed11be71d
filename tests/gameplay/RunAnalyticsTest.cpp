// What a run reports: the local play counters at preparation and start, and the reward
// hand-over's event with the current song's parameters.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/analytics/Analytics.h"
#include "save/EquipDataMgr.h"
#include "save/LogEventDataCtrl.h"
#include "services/AnalyticsMgr.h"
#include "tests/gameplay/RunFixture.h"

namespace {

using gameplay_test::kClickSong;
using gameplay_test::RunFixture;
using nlohmann::json;

// Prepares a short chart with two blocks and a player past the tutorial, so that a test can start
// a run at once. Results are read in three ways: from the counters in memory, from the events file
// on disk, and from the parameter lists that AnalyticsMgr builds.
class RunAnalytics : public RunFixture {
  protected:
    void SetUp() override {
        RunFixture::SetUp();
        CacheClickTrack(kClickSong);
        WriteChart(kClickSong, 120.0f, "empty[K],C1[K],empty[K],C1[K]");
        FinishTutorial();
    }
    void TearDown() override {
        // The game type is static and outlives the fixture, so an endless run in one test would
        // otherwise carry over into the next.
        BlockLogic::curGameType = GameType::Normal;
        RunFixture::TearDown();
    }

    static std::vector<json> Events() {
        // Flushed before reading, since events not yet written out would be missing from the file.
        // The file holds one JSON object per line.
        platform::analytics::FlushEvents();
        std::ifstream in(platform::analytics::CurrentEventsFile());
        std::vector<json> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return lines;
    }
    // The name, type and value of each parameter, in order.
    static json Sent(const std::vector<std::pair<const char*, std::string>>& params) {
        // Made an array explicitly, because a default json value is null and an empty parameter
        // list would then not compare equal to an empty array.
        json out = json::array();
        for (const auto& [name, value] : params)
            out.push_back({{"name", name}, {"type", "string"}, {"value", value}});
        return out;
    }
};

TEST_F(RunAnalytics, PreparingAndStartingARunCountItsPlayAndItsSong) {
    LogEventDataCtrl* stats = LogEventDataCtrl::Instance();
    stats->GetEventData(kClickSong).Success = 1;
    // Registered two days ago: the first preparation ends the first day.
    stats->Data().RegisterDate -= int64_t{2} * 24 * 3600;

    StartBare(kClickSong);
    EXPECT_EQ(stats->Data().playCount, 1);
    EXPECT_EQ(stats->Data().FirstDay, 1);
    EXPECT_EQ(stats->GetEventData(kClickSong).PlayCount, 1);
    EXPECT_EQ(stats->GetEventData(kClickSong).ThreeThenCount, 1);
    // The counts are marked as changed but not yet saved; the pause below clears the mark.
    EXPECT_TRUE(stats->dataChange);

    // Pausing the application writes them.
    game->Frames(1, {1});
    EXPECT_FALSE(stats->dataChange);
}

TEST_F(RunAnalytics, TheRewardHandOverLogsTheSongAndWhetherItIsTheFirstPlayOrEndless) {
    StartBare(kClickSong);
    // Set after StartBare, because the event names the song that is selected at the moment of the
    // hand-over.
    SongViewCtrl::Instance()->curSongID = 2253;
    logic->SetState(GameState::Wind);
    logic->RewardEnd();
    // An endless pass of a player's second song.
    StartBare(kClickSong, GameType::Endless);
    SongViewCtrl::Instance()->curSongID = 2253;
    logic->SetState(GameState::Wind);
    logic->RewardEnd();

    std::vector<json> rewards;
    for (const json& line : Events()) {
        // Other events may share the file, so only the reward lines are kept, in the order they
        // were logged.
        if (line["name"] == "Game_reward") rewards.push_back(line);
    }
    // An assertion and not an expectation, because the checks below index both entries.
    ASSERT_EQ(rewards.size(), 2u);
    // Newguide follows the play count and not the tutorial, which SetUp has already finished. Each
    // StartBare counts one play: the first hand-over sees one and reports True, the second sees
    // two and reports False.
    EXPECT_EQ(rewards[0]["params"],
              Sent({{"Song_name", "First Steps"}, {"Newguide", "True"}, {"Endless", "False"}}));
    EXPECT_EQ(rewards[1]["params"],
              Sent({{"Song_name", "First Steps"}, {"Newguide", "False"}, {"Endless", "True"}}));
}

// No run is started here: the values the parameters are built from are written directly, and the
// lists are read without logging an event.
TEST_F(RunAnalytics, StartAndFinishParametersReadTheWeaponAndTheRunsResult) {
    SongViewCtrl::Instance()->curSongID = 2209;
    // One play is what makes Newguide True in both lists.
    LogEventDataCtrl::Instance()->Data().playCount = 1;
    GameRunData::Instance()->nowStar = 2;
    // Unlike the star count, so that swapped star and health values would show.
    GameRunData::Instance()->health = 57;
    // Read from the profile, so the test does not depend on which weapon a new player holds.
    const std::string weapon = EquipDataMgr::Instance()->GetEquipedID();
    std::vector<std::pair<std::string, std::string>> start;
    // Copied into pairs of strings, so that one comparison covers names, values and order.
    for (const AnalyticsParam& p : AnalyticsMgr::StartParams()) start.emplace_back(p.paramName, p.paramValue);
    EXPECT_EQ(start, (std::vector<std::pair<std::string, std::string>>{{"Song_name", "Neon Drift"},
                                                                       {"Weapon_number", weapon},
                                                                       {"Newguide", "True"},
                                                                       {"Endless", "False"}}));
    std::vector<std::pair<std::string, std::string>> finish;
    for (const AnalyticsParam& p : AnalyticsMgr::FinishParams())
        finish.emplace_back(p.paramName, p.paramValue);
    // The finish list leaves out the weapon and adds the stars and the health left, with both
    // numbers sent as text.
    EXPECT_EQ(finish, (std::vector<std::pair<std::string, std::string>>{{"Song_name", "Neon Drift"},
                                                                        {"Finish_star", "2"},
                                                                        {"Newguide", "True"},
                                                                        {"Finish_hp", "57"},
                                                                        {"Endless", "False"}}));
}

}  // namespace
