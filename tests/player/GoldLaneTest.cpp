/*
 * Checks the bonus lane of coins in a booted game: laying out, streaming in, moving, and ending or
 * being cleared. StartGold puts down five coins and takes each x from a zigzag kept inside the
 * lane logic, so that sequence carries over from one lay-out to the next. After that, game frames
 * move the coins and add new ones, but only while GameLogic is in the GoldRun state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gameplay/GameLogic.h"
#include "gameplay/GameRunData.h"
#include "player/Gold.h"
#include "tests/player/PlayerTestSupport.h"

namespace {

class GoldLaneTest : public ::testing::Test {
  protected:
    player_test::Game game;
    // Must stay declared after `game`: building the game resets the singletons, so an instance
    // fetched earlier would be a stale one.
    GoldLogic* lane = GoldLogic::Instance();
};

TEST_F(GoldLaneTest, LaysOutFiveCoinsThenStreamsTheZigZag) {
    lane->StartGold();
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::GoldRun);
    ASSERT_EQ(lane->Golds.size(), 5u);
    const float xs[] = {24.0f, 24.5f, 25.0f, 25.5f, 26.0f};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(lane->Golds[i]->Pos().x, xs[i]) << i;
        EXPECT_FLOAT_EQ(lane->Golds[i]->Pos().y, 1.5f) << i;
        EXPECT_FLOAT_EQ(lane->Golds[i]->Pos().z, 60.0f + 3.0f * static_cast<float>(i)) << i;
    }
    // The sixth coin comes once the fifth is down to z 60, three units behind it.
    while (lane->Golds.size() < 6) game.booted->Frames(1);
    EXPECT_FLOAT_EQ(lane->Golds[5]->Pos().x, 26.5f);
    EXPECT_NEAR(lane->Golds[5]->Pos().z - lane->Golds[4]->Pos().z, 3.0f, 1e-4f);
    while (lane->Golds.size() < 7) game.booted->Frames(1);
    EXPECT_FLOAT_EQ(lane->Golds[6]->Pos().x, 26.0f);
}

TEST_F(GoldLaneTest, ZigZagTurnsAtTheEdgesAndCarriesOverToTheNextLane) {
    std::vector<float> xs(14);
    // Each call moves the shared zigzag on by 0.5, turning at 26.5 and at 23.5. The fourteenth
    // value is 24.5 on the way up, so the lay-out below starts at 25.
    for (float& x : xs) x = lane->GetOffest();
    const std::vector<float> want = {24.0f, 24.5f, 25.0f, 25.5f, 26.0f, 26.5f, 26.0f,
                                     25.5f, 25.0f, 24.5f, 24.0f, 23.5f, 24.0f, 24.5f};
    EXPECT_EQ(xs, want);
    lane->StartGold();
    EXPECT_FLOAT_EQ(lane->Golds.front()->Pos().x, 25.0f);
}

TEST_F(GoldLaneTest, AllMissedLaneEndsWhenTheFiftiethCoinPasses) {
    lane->ReadyGold();
    lane->StartGold();
    double placedLast = -1.0;
    const double start = game.booted->GameTime();
    // The 12 seconds are only a guard against hanging. The sixth coin comes after about 0.4 s (12
    // units at 30 per second), the fiftieth 4.4 s later, and it passes about 2.1 s after that,
    // near 7 s in all.
    while (lane->goldState != GoldLogic::GoldState::End && game.booted->GameTime() - start < 12.0) {
        game.booted->Frames(1);
        if (placedLast < 0.0 && lane->allreadyCreate == lane->goldCount) placedLast = game.booted->GameTime();
        if (lane->goldState != GoldLogic::GoldState::End) {
            ASSERT_FALSE(lane->Golds.empty());
        }
    }
    ASSERT_EQ(lane->goldState, GoldLogic::GoldState::End);
    EXPECT_EQ(lane->allreadyCreate, 50);
    EXPECT_TRUE(lane->Golds.empty());
    // Placed at about z 63, it runs 64 units at 30 per second.
    EXPECT_NEAR(game.booted->GameTime() - placedLast, 64.0 / 30.0, 0.05);
}

TEST_F(GoldLaneTest, LaneStepsOnlyInTheCoinLaneState) {
    lane->StartGold();
    const float z = lane->Golds.front()->Pos().z;
    GameLogic::Instance()->SetState(GameState::Pause);
    game.booted->Frames(10);
    EXPECT_FLOAT_EQ(lane->Golds.front()->Pos().z, z);
    GameLogic::Instance()->SetState(GameState::GoldRun);
    game.booted->Frames(1);
    EXPECT_NEAR(lane->Golds.front()->Pos().z, z - 30.0f / 60.0f, 1e-3f);
}

TEST_F(GoldLaneTest, RemovingIsSafeForUnknownAndTwiceRemovedCoins) {
    lane->StartGold();
    Gold* first = lane->Golds.front();
    lane->RemoveGold(first);
    // The coin has left the list by now, so this call and the null one must change nothing: the
    // size stays at four.
    lane->RemoveGold(first);
    lane->RemoveGold(nullptr);
    EXPECT_EQ(lane->Golds.size(), 4u);
    EXPECT_FALSE(first->IsActive());
    EXPECT_NE(lane->goldState, GoldLogic::GoldState::End);
}

TEST_F(GoldLaneTest, ClearedCoinsStopAndLeaveAtTheNextLayOut) {
    lane->StartGold();
    lane->ClearGold();
    for (Gold* g : lane->Golds) EXPECT_FALSE(g->IsActive());
    game.booted->Frames(5);
    for (Gold* g : lane->Golds) EXPECT_EQ(g->Pos(), platform::kParkPosition);
    lane->StartGold();
    ASSERT_EQ(lane->Golds.size(), 5u);
    for (Gold* g : lane->Golds) EXPECT_TRUE(g->IsActive());
}

TEST_F(GoldLaneTest, ALayOutOverAnUnfinishedLaneLeavesNoCoinStandingOnTheTrack) {
    lane->StartGold();
    // A copy, since the next StartGold changes the list itself.
    const std::vector<Gold*> first = lane->Golds;
    lane->StartGold();
    for (Gold* g : first) {
        const bool inLane = std::find(lane->Golds.begin(), lane->Golds.end(), g) != lane->Golds.end();
        EXPECT_TRUE(inLane || !g->IsActive());
    }
    // Ten placements from five created coins: the second lay-out reuses those the first one gave
    // back.
    EXPECT_EQ(PoolMgr::Instance()->poolsDic[PoolType::Gold].allCreate, 5);
}

}  // namespace
