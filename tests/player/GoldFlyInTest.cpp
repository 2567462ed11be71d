/*
 * Runs the coin fly-in of UIGoldLogic inside a booted game. InitUIGold adds an entry to flyIns and
 * switches the game to UIGoldPlay; frames then put coins into goldList and move them to the
 * counter. When a fly-in is done its callback runs once, and after the last one the state becomes
 * Wind. One test steps a single pooled UIGold by hand instead.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <vector>

#include "frame/CommonComs.h"
#include "gameplay/GameLogic.h"
#include "platform/uikit/Image.h"
#include "player/UIGold.h"
#include "tests/player/PlayerTestSupport.h"

namespace {

class GoldFlyInTest : public ::testing::Test {
  protected:
    // Runs frames until every fly-in has landed, at most `seconds`.
    void RunUntilIdle(double seconds = 5.0) {
        // The limit is in game time, so a slow machine does not cut it short. Reaching it ends the
        // loop without a failure, so callers check the outcome themselves.
        const double start = game.booted->GameTime();
        while ((!flyIn->flyIns.empty() || !flyIn->goldList.empty()) &&
               game.booted->GameTime() - start < seconds) {
            game.booted->Frames(1);
            for (const UIGoldLogic::FlyIn& f : flyIn->flyIns) {
                // index may reach GoldCount but must not pass it.
                ASSERT_LE(f.index, flyIn->GoldCount);
            }
        }
    }
    player_test::Game game;
    UIGoldLogic* flyIn = UIGoldLogic::Instance();
};

TEST_F(GoldFlyInTest, OneFlyInLandsSixCoinsPaysOnceAndHandsBackToTheMenus) {
    int paid = 0;
    size_t mostCoins = 0;
    flyIn->InitUIGold({0.0f, -200.0f}, [&] { ++paid; });
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::UIGoldPlay);
    EXPECT_TRUE(CommonComs::CanMoveImage->Enabled());
    const double start = game.booted->GameTime();
    while (!flyIn->flyIns.empty() && game.booted->GameTime() - start < 5.0) {
        game.booted->Frames(1);
        // Coins come and go over several frames, so the peak is recorded instead of one count.
        mostCoins = std::max(mostCoins, flyIn->goldList.size());
        // A callback that ran while its fly-in was still listed would show up here as an early
        // payment.
        if (!flyIn->flyIns.empty()) {
            EXPECT_EQ(paid, 0);
        }
    }
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(mostCoins, 6u);
    EXPECT_TRUE(flyIn->goldList.empty());
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::Wind);
    EXPECT_FALSE(CommonComs::CanMoveImage->Enabled());
    game.booted->Frames(30);
    EXPECT_EQ(paid, 1);
}

TEST_F(GoldFlyInTest, OverlappingFlyInsEachPayTheirOwnCallbackOnce) {
    std::vector<int> paid(3, 0);
    // The three start at frames 0, 6 and 24, each before the earlier ones have landed, so a shared
    // callback slot would lose a payment.
    flyIn->InitUIGold({0.0f, -300.0f}, [&] { ++paid[0]; });
    game.booted->Frames(6);
    flyIn->InitUIGold({100.0f, -300.0f}, [&] { ++paid[1]; });
    game.booted->Frames(18);
    flyIn->InitUIGold({-100.0f, -300.0f}, [&] { ++paid[2]; });
    RunUntilIdle();
    EXPECT_EQ(paid, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::Wind);
}

TEST_F(GoldFlyInTest, ACallbackThatStartsAnotherFlyInKeepsTheBlockerUp) {
    int second = 0;
    // The second fly-in is started from inside the first one's callback, while the logic is still
    // finishing the first.
    flyIn->InitUIGold({0.0f, 0.0f}, [&] { flyIn->InitUIGold({0.0f, 0.0f}, [&] { ++second; }); });
    const double start = game.booted->GameTime();
    while (second == 0 && game.booted->GameTime() - start < 8.0) {
        game.booted->Frames(1);
        if (second == 0) {
            // Checked after each frame, so even one frame back in the menus between the two
            // fly-ins fails.
            ASSERT_EQ(GameLogic::Instance()->State(), GameState::UIGoldPlay);
        }
    }
    EXPECT_EQ(second, 1);
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::Wind);
}

TEST_F(GoldFlyInTest, WithoutACallbackItStillEndsInTheMenusFromTheResults) {
    // Starts from Account to show that the end state is Wind, not whatever state came before.
    GameLogic::Instance()->SetState(GameState::Account);
    flyIn->InitUIGold({0.0f, 0.0f}, {});
    RunUntilIdle();
    EXPECT_TRUE(flyIn->flyIns.empty());
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::Wind);
}

TEST_F(GoldFlyInTest, CoinStepFollowsItsStateAndASlowingCoinCanStop) {
    auto* coin = PoolMgr::GetAs<UIGold>(PoolType::UIGold);
    ASSERT_NE(coin, nullptr);
    coin->normal = {1.0f, 0.0f};
    struct Case {
        UIGold::MoveState state;
        float ms;
        float dx;  // distance moved
    };
    // In the slowing state a longer frame does not mean a longer step: 20 ms moves 200 * 0.02 = 4,
    // while 40 ms moves nothing and must not push the coin backwards.
    for (const Case& c :
         {Case{UIGold::MoveState::First, 20.0f, 10.0f}, Case{UIGold::MoveState::Sencond, 40.0f, 0.0f},
          Case{UIGold::MoveState::Sencond, 20.0f, 200.0f * 0.02f},
          Case{UIGold::MoveState::None, 20.0f, 0.0f}}) {
        coin->SetRectPosition({0.0f, 0.0f});
        coin->State = c.state;
        coin->Update(c.ms);
        EXPECT_NEAR(coin->RectPos().x, c.dx, 1e-3f) << static_cast<int>(c.state) << " " << c.ms;
    }
    // Homing: a coin already level with its target lands before moving.
    coin->State = UIGold::MoveState::Third;
    // The last case left the coin at (0, 0), 10 above this target, so landing does not depend on
    // hitting the point exactly.
    coin->TargetPos = {0.0f, -10.0f};
    coin->Update(16.0f);
    EXPECT_FALSE(coin->IsActive());
}

TEST_F(GoldFlyInTest, CoinsHomeOnTheCounterAndFadeInAsTheyBurst) {
    flyIn->InitUIGold({0.0f, -400.0f}, {});
    game.booted->Frames(2);
    ASSERT_FALSE(flyIn->goldList.empty());
    UIGold* coin = flyIn->goldList.front();
    EXPECT_GT(coin->alpha, 0.5f);
    while (!flyIn->goldList.empty() && coin->State != UIGold::MoveState::Third) game.booted->Frames(1);
    ASSERT_EQ(coin->State, UIGold::MoveState::Third);
    EXPECT_EQ(coin->TargetPos, flyIn->targetPos);
    // Both vectors have length 1, so a dot product near 1 means the same direction; 0.02 allows
    // about 11 degrees.
    const glm::vec2 towards = glm::normalize(flyIn->targetPos - coin->RectPos());
    EXPECT_NEAR(glm::dot(coin->normal, towards), 1.0f, 0.02f);
}

}  // namespace
