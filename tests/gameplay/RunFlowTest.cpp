// A run from preparation to its end: the chart check, the scene load, the song end, the coin
// lane and the endless chain, the tutorial's limits, and the phase a pause or death resumes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gameplay/BlockBase.h"
#include "music/LoadingMp3Ctrl.h"
#include "platform/device/Vibration.h"
#include "player/EffectMgr.h"
#include "player/NoviceGuide.h"
#include "player/VibrateTool.h"
#include "tests/gameplay/RunFixture.h"
#include "tests/support/BuildPaths.h"

namespace {

using gameplay_test::kClickSong;
using gameplay_test::RunFixture;

const std::string kTaps = "empty[K],C1[K],empty[K],C1[K],empty[K],C1[K],empty[K],C1[K],empty[K]";

class RunFlow : public RunFixture {
  protected:
    void SetUp() override {
        RunFixture::SetUp();
        CacheClickTrack(kClickSong);
        WriteChart(kClickSong, 120.0f, kTaps);
        FinishTutorial();
    }
    bool MusicPlaying() { return platform::MusicPlaying(NativeAudioMgr::Instance()->MusicID()); }
};

// A chart that cannot be played is refused before any audio is asked for, and the loading
// screen shows the failure.
TEST_F(RunFlow, ABadChartRequestsNoAudioAndShowsTheLoadingFailure) {
    struct Case {
        const char* what;
        int id;
        float bpm;
        std::string main;  // empty: no chart file
    };
    for (const Case& c : {Case{"missing", 9201, 120.0f, ""}, Case{"no [", 9202, 120.0f, "C1[K],C1K"},
                          Case{"no tempo", 9203, 0.0f, "C1[K]"}}) {
        if (!c.main.empty()) WriteChart(c.id, c.bpm, c.main);
        CacheClickTrack(c.id);
        testing_support::LogCapture log;
        const size_t handles = platform::MusicHandleCount();
        blocks->ToPalyMp3Id = c.id;
        EXPECT_FALSE(blocks->PrepareBlockAndSong(c.id, GameType::Normal)) << c.what;
        EXPECT_NE(NativeAudioMgr::Instance()->SongID, c.id) << c.what;
        EXPECT_EQ(platform::MusicHandleCount(), handles) << c.what;
        EXPECT_EQ(LoadingMp3Ctrl::Instance()->ShowLoadingSongId, c.id) << c.what;
        EXPECT_FALSE(LoadingMp3Ctrl::Instance()->NetWork) << c.what;
        EXPECT_GE(log.Errors(), 1u) << c.what;
        game->Frames(5);
        EXPECT_EQ(logic->State(), GameState::Wind) << c.what;
    }
}

// A chart without a block is refused like a bad one: its run would pay for nothing played.
TEST_F(RunFlow, AChartWithoutBlocksRequestsNoAudioAndShowsTheLoadingFailure) {
    for (const char* main : {"empty[G],empty[G]", "empty[K],C-99[K]"}) {
        WriteChart(9205, 120.0f, main);
        CacheClickTrack(9205);
        testing_support::LogCapture log;
        blocks->ToPalyMp3Id = 9205;
        EXPECT_FALSE(blocks->PrepareBlockAndSong(9205, GameType::Normal)) << main;
        EXPECT_NE(NativeAudioMgr::Instance()->SongID, 9205) << main;
        EXPECT_EQ(LoadingMp3Ctrl::Instance()->ShowLoadingSongId, 9205) << main;
        EXPECT_TRUE(log.Contains("has no blocks")) << main;
        game->Frames(5);
        EXPECT_EQ(logic->State(), GameState::Wind) << main;
    }
}

// A cached song that decodes far shorter than its chart (a damaged download: 12 s of a minute)
// is a failed load: the file goes, the failure shows, no run starts.
TEST_F(RunFlow, ASongThatDecodesFarShorterThanItsChartIsAFailedLoad) {
    struct Case {
        int id;
        int taps;  // of a beat each: half a second
        bool plays;
    };
    // The click track is 12 s: 30 s of chart is too long, 14 s within the slack.
    for (const Case& c : {Case{9206, 60, false}, Case{9207, 28, true}}) {
        SCOPED_TRACE(c.id);
        std::string main;
        for (int i = 0; i < c.taps; ++i) main += std::string(i ? "," : "") + "C1[K],empty[K]";
        WriteChart(c.id, 120.0f, main);
        CacheClickTrack(c.id);
        const auto cached = game->DataFolder() / "mp3" / (std::to_string(c.id) + ".mp3");
        logic->SetState(GameState::Wind);
        SongViewCtrl::Instance()->curSongID = c.id;
        blocks->lastSongId = 0;
        blocks->ToPalyMp3Id = c.id;
        testing_support::LogCapture log;
        ASSERT_TRUE(blocks->PrepareBlockAndSong(c.id, GameType::Normal));
        ASSERT_TRUE(FramesUntil([&] { return blocks->lastSongId == c.id || log.Contains("decodes to"); }));
        EXPECT_EQ(blocks->lastSongId == c.id, c.plays);
        EXPECT_EQ(std::filesystem::exists(cached), c.plays);
        if (!c.plays) {
            EXPECT_EQ(LoadingMp3Ctrl::Instance()->ShowLoadingSongId, c.id);
            EXPECT_EQ(LoadingMp3Ctrl::Instance()->title, LoadingMp3Ctrl::FailText);
            EXPECT_FALSE(platform::MusicLoaded(NativeAudioMgr::Instance()->MusicID()));
            game->Frames(5);
            EXPECT_EQ(logic->State(), GameState::Wind);
        }
    }
}

// A run that laid no block (its only block lies past the song's end) earns no star, has no
// coin lane and pays nothing.
TEST_F(RunFlow, ARunWithoutBlocksPaysNothing) {
    WriteChart(kClickSong, 120.0f, "empty[Q],empty[Q],C1[K]");
    StartBare(kClickSong);
    bool coinLane = false;
    ASSERT_TRUE(FramesUntil(
        [&] {
            coinLane = coinLane || logic->State() == GameState::GoldRun;
            return logic->State() != GameState::BlockRun && logic->State() != GameState::GoldRun;
        },
        60 * 14));
    EXPECT_EQ(blocks->createBlockCount, 0);
    EXPECT_FALSE(coinLane);
    EXPECT_EQ(logic->State(), GameState::Wind);
    EXPECT_EQ(GameRunData::Instance()->nowStar, 0);
    EXPECT_EQ(GameRunData::Instance()->FinallyGetGold(), 0);
}

// The audio-ready callback loads the scene only for the song still wanted and only outside a
// run; the scene's completion readies the run.
TEST_F(RunFlow, TheAudioCallbackLoadsTheSceneOnlyForTheWantedSongOutsideARun) {
    struct Case {
        GameState state;
        int wanted;
        bool loads;
    };
    SongViewCtrl::Instance()->curSongID = kClickSong;  // the chooser's song: no table row
    for (const Case c :
         {Case{GameState::RunWait, kClickSong, false}, Case{GameState::BlockRun, kClickSong, false},
          Case{GameState::GameReady, kClickSong, false}, Case{GameState::Wind, 1234, false},
          Case{GameState::Account, kClickSong, true}}) {
        logic->SetState(c.state);
        blocks->lastSongId = 0;
        blocks->ToPalyMp3Id = c.wanted;
        blocks->CheckSong(kClickSong);
        EXPECT_EQ(blocks->lastSongId, c.loads ? kClickSong : 0) << GameStateName(c.state);
    }
    ReadyThePlayer();
    ASSERT_TRUE(FramesUntil([&] { return logic->State() == GameState::RunWait; }, 600));
    EXPECT_EQ(GameRunData::Instance()->health, 3);
}

class SongEnd : public RunFlow {
  protected:
    // Plays the song through the real scene load and the start tap, to the coin lane.
    void PlayToTheCoinLane(int starsBefore) {
        ReadyThePlayer();
        UserSongData owned;
        owned.songID = kClickSong;
        owned.Stars = starsBefore;
        UserDataCtrl::Instance()->data().songDatas.push_back(owned);
        SongViewCtrl::Instance()->curSongID = kClickSong;
        blocks->ToPalyMp3Id = kClickSong;
        ASSERT_TRUE(blocks->PrepareBlockAndSong(kClickSong, GameType::Normal));
        ASSERT_TRUE(FramesUntil([&] { return logic->State() == GameState::RunWait; }, 600));
        logic->GameStart();
        GameRunData::Instance()->health = 1000;  // every block is missed
        ASSERT_TRUE(FramesUntil([&] { return logic->State() != GameState::BlockRun; }, 60 * 14));
        ASSERT_EQ(logic->State(), GameState::GoldRun);
        EXPECT_GE(blocks->blockPlayTime, blocks->audioLenth);
        EXPECT_EQ(GameRunData::Instance()->nowStar, 3);
    }
};

// Three stars on a song that already had three: the coin lane leads into an endless pass of
// the same song, whose totals carry on; otherwise the weapon's end flight and the menus.
TEST_F(SongEnd, ThreeStarsOnAThreeStarSongChainAnEndlessPass) {
    PlayToTheCoinLane(3);
    EXPECT_EQ(blocks->curSongStar, 3);
    GameRunData::Instance()->sorce = 123;
    GoldLogic::Instance()->goldState = GoldLogic::GoldState::End;
    game->Frames(1);
    EXPECT_EQ(BlockLogic::curGameType, GameType::Endless);
    EXPECT_EQ(blocks->ToPalyMp3Id, kClickSong);
    EXPECT_EQ(blocks->blockPlayTime, 0);
    // An endless pass starts without a tap once the weapon is in place.
    ASSERT_TRUE(FramesUntil([&] { return logic->State() == GameState::BlockRun; }, 600));
    EXPECT_EQ(logic->LastState(), GameState::RunWait);
    EXPECT_EQ(GameRunData::Instance()->sorce, 123);
    // It ends straight into the next pass, with no coin lane, and on two stars: the end
    // check hands it on before the last frame's progress would give the third.
    ASSERT_TRUE(FramesUntil([&] { return logic->State() != GameState::BlockRun; }, 60 * 14));
    EXPECT_EQ(logic->LastState(), GameState::BlockRun);
    EXPECT_EQ(logic->State(), GameState::Wind);
    EXPECT_EQ(GameRunData::Instance()->nowStar, 2);
    EXPECT_EQ(BlockLogic::curGameType, GameType::Endless);
    ASSERT_TRUE(FramesUntil([&] { return logic->State() == GameState::BlockRun; }, 600));
    EXPECT_LT(blocks->blockPlayTime, 1000);
    BlockLogic::curGameType = GameType::Normal;
}

TEST_F(SongEnd, OtherwiseTheWeaponFliesOffAndTheRunHandsBackToTheMenus) {
    PlayToTheCoinLane(2);
    GoldLogic::Instance()->goldState = GoldLogic::GoldState::End;
    game->Frames(1);
    EXPECT_EQ(logic->State(), GameState::Wind);
    EXPECT_EQ(BlockLogic::curGameType, GameType::Normal);
    // Two seconds into the weapon's end flight the rewards begin.
    EXPECT_FALSE(logic->rewardTimer.IsActive());
    game->Frames(60 * 2 + 5);
    EXPECT_TRUE(logic->rewardTimer.IsActive());
    EXPECT_EQ(logic->State(), GameState::Wind);
}

// The tutorial: the built-in song ends after 39.5 s, at most 300 blocks, no health lost.
TEST_F(RunFlow, TheTutorialRunEndsAfterThirtyNineAndAHalfSecondsWithoutLosingHealth) {
    const auto song = std::filesystem::path(CADENCE_GEN_DIR) / "content" / "mp3" / "2253.mp3";
    if (!std::filesystem::exists(song)) GTEST_SKIP() << "content not built: " << song;
    std::filesystem::create_directories(content.Path() / "mp3");
    std::filesystem::copy_file(song, content.Path() / "mp3" / "2253.mp3");
    testing_support::ResetSaveControllers();
    UserDataCtrl::Instance()->data().FirstLogic = 0;
    ASSERT_TRUE(NoviceGuide::Instance()->IsNoviceGuide());
    StartBare(2253);
    EXPECT_EQ(blocks->audioLenth, 39500);
    const int health = GameRunData::Instance()->health;
    EXPECT_EQ(health, 5);
    ASSERT_TRUE(FramesUntil([&] { return logic->State() != GameState::BlockRun; }, 60 * 45));
    EXPECT_EQ(logic->State(), GameState::GoldRun);
    EXPECT_NEAR(blocks->blockPlayTime, 39500, 20);
    EXPECT_GT(blocks->missCount, 0);
    EXPECT_EQ(GameRunData::Instance()->health, health);
    EXPECT_GT(blocks->createBlockCount, 0);
    EXPECT_LE(blocks->createBlockCount, 300);
    EXPECT_EQ(blocks->playCount(), 0);  // tutorial runs are not counted
}

// A pause or a death remembers the phase it interrupted: continuing (after a revive too)
// resumes the song only from the song's phase; the coin lane resumes without audio.
TEST_F(RunFlow, APauseOrDeathResumesThePhaseItInterrupted) {
    StartBare(kClickSong);
    game->Frames(30);
    ASSERT_TRUE(MusicPlaying());
    struct Case {
        GameState phase;
        bool death;
    };
    for (const Case c : {Case{GameState::BlockRun, false}, Case{GameState::BlockRun, true},
                         Case{GameState::GoldRun, false}, Case{GameState::GoldRun, true}}) {
        logic->SetState(c.phase);
        if (c.death) {
            logic->GameOver();
            ASSERT_EQ(logic->State(), GameState::Died);
            logic->SetState(GameState::AdsWait);  // revived: the first touch continues
        } else {
            logic->GamePause();
        }
        EXPECT_FALSE(MusicPlaying());
        logic->GameContinue();
        EXPECT_EQ(logic->State(), c.phase) << GameStateName(c.phase) << c.death;
        EXPECT_EQ(MusicPlaying(), c.phase == GameState::BlockRun) << GameStateName(c.phase) << c.death;
        // A pause in the resumed phase goes back to it again.
        logic->GamePause();
        logic->GameContinue();
        EXPECT_EQ(logic->State(), c.phase);
    }
}

TEST_F(RunFlow, TheRewardEndPlaysItsEffectAndWaitsEightTenthsOfASecond) {
    logic->SetState(GameState::Wind);
    logic->RewardEnd();
    EXPECT_EQ(logic->State(), GameState::Wind);
    EXPECT_NE(EffectMgr::Instance()->GetEffects(EffectType::BT_UIEF_Conversion_001), nullptr);
    ASSERT_TRUE(logic->rewardTimer.IsActive());
    EXPECT_FLOAT_EQ(logic->rewardTimer.Duration(), 0.8f);
    game->Frames(40);
    EXPECT_TRUE(logic->rewardTimer.IsActive());
    game->Frames(10);
    EXPECT_FALSE(logic->rewardTimer.IsActive());
}

TEST_F(RunFlow, HitsAndMissesVibrateOnlyWhenThePlayerAllowsIt) {
    VibrateTool::ResetInstance();
    platform::InstallVibrationRecorder();
    for (const bool allowed : {true, false}) {
        AppSetDataCtrl::Instance()->SetSoundAndVibration(0, allowed ? 0 : 1);
        platform::ClearRecordedVibrations();
        logic->Vibrate();
        EXPECT_EQ(platform::RecordedVibrations().size(), allowed ? 1u : 0u) << allowed;
    }
}

}  // namespace
