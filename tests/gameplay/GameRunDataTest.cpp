/*
 * Checks the numbers a run keeps (health, score, stars and coins) and the reward worked out from
 * them. Fields are mostly written directly, so that each case starts from known values before the
 * call under test. Health is also sent out as messages, and the game logic ends the run when one
 * arrives with health at zero. The starting health comes from the selected song, so curSongID has
 * to be set before Reset.
 */
#include "gameplay/GameRunData.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "frame/MessageCtrl.h"
#include "gameplay/GameLogic.h"
#include "tests/support/TestSupport.h"
#include "ui/SongViewCtrl.h"

namespace {

// Counts health messages and notes the run state each one found.
class HealthListener : public IEventLister {
  public:
    // Member initialisers run before the constructor body, so `ids` is already filled if
    // registration asks for msgIds. The destructor takes the pointer out again before the listener
    // is gone.
    HealthListener() { RegistEventListen(this); }
    ~HealthListener() override { UnRegistEventListen(this); }
    // The span points into this object's own array and is valid only as long as the listener
    // lives.
    std::span<const uint16_t> msgIds() const override { return ids; }
    void ProcessEvent(const MessageBody&) override { states.push_back(GameLogic::Instance()->State()); }
    std::vector<GameState> states;

  private:
    std::array<uint16_t, 1> ids{MsgId(RunningMes::RefeshHealth)};
};

class GameRunDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game = std::make_unique<testing_support::BootedGame>();
        data = GameRunData::Instance();
    }
    void TearDown() override { game.reset(); }
    std::unique_ptr<testing_support::BootedGame> game;
    GameRunData* data = nullptr;
};

TEST_F(GameRunDataTest, ResetStartsFromTheSongsHealth) {
    struct Case {
        int song;
        int health;
    };
    // 2253 has 5 in the song table; 9101 has no row.
    for (const Case c : {Case{2253, 5}, Case{9101, 3}}) {
        SongViewCtrl::Instance()->curSongID = c.song;
        // Values other than zero, so that the checks below can tell a reset field from an
        // untouched one.
        data->sorce = 40;
        data->nowStar = 2;
        data->hitGoldCount = 7;
        data->Reset();
        EXPECT_EQ(data->health, c.health) << c.song;
        EXPECT_EQ(data->sorce, 0);
        EXPECT_EQ(data->nowstarCount(), 0);
        EXPECT_EQ(data->hitGoldCount, 0);
    }
}

// Health changes are announced; at zero the run is over before LostHealth returns.
TEST_F(GameRunDataTest, HealthChangesAreAnnouncedAndTheLastOneEndsTheRunAtOnce) {
    SongViewCtrl::Instance()->curSongID = 2253;
    data->Reset();
    HealthListener listener;
    data->AddHealth();
    EXPECT_EQ(data->health, 5);  // full stays full
    data->LostHealth(1);
    data->AddHealth();
    EXPECT_EQ(data->health, 5);
    // Three calls gave three messages: the first AddHealth changed nothing at full health but was
    // announced all the same.
    ASSERT_EQ(listener.states.size(), 3u);

    GameLogic::Instance()->SetState(GameState::BlockRun);
    // Written directly, so it sends no message and does not disturb the count.
    data->health = 1;
    data->LostHealth(1);
    EXPECT_EQ(data->health, 0);
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::Died);
    data->LostHealth(1);
    EXPECT_EQ(data->health, -1);  // no lower bound
    data->RecoverHealth();
    EXPECT_EQ(data->health, 5);
    // Two losses and one recovery add three messages to the first three.
    EXPECT_EQ(listener.states.size(), 6u);
}

TEST_F(GameRunDataTest, CoinsOfARunAreCappedAtOneHundredAndFifty) {
    struct Case {
        int stars, coins, score, gold;
    };
    // The rows fit ten coins per star, one per coin hit and one per full ten points: 3 stars, 20
    // coins and 400 points give 30 + 20 + 40 = 90. With 2000 points the sum would be 250 and is
    // cut to 150. A score of 19 counts as 1, and 9 as nothing.
    for (const Case c :
         {Case{3, 20, 400, 90}, Case{3, 20, 2000, 150}, Case{0, 0, 9, 0}, Case{1, 0, 19, 11}}) {
        data->nowStar = c.stars;
        data->hitGoldCount = c.coins;
        data->sorce = c.score;
        EXPECT_EQ(data->FinallyGetGold(), c.gold) << c.stars << " " << c.coins << " " << c.score;
    }
}

TEST_F(GameRunDataTest, PointsPerHitRiseWithTheCombo) {
    // The pairs sit on both sides of each step: 9 and 10, then 29 and 30.
    for (const auto& [combo, points] : {std::pair{0, 1}, {9, 1}, {10, 2}, {29, 2}, {30, 3}, {500, 3}}) {
        EXPECT_EQ(GameRunData::SorceForCombo(combo), points) << combo;
    }
}

}  // namespace
