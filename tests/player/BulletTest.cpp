/*
 * Moves the bullet by drag, entry flight and exit flight, and checks its position, the hand's tilt
 * and the game state that follows. The drag tests make their own Bullet and call it directly, with
 * no frames in between. The flight tests use the bullet held by PlayerLogic: they set the game
 * state, start a flight and then step frames, since the state at the start decides what happens on
 * arrival.
 */
#include <gtest/gtest.h>

#include "gameplay/BlockLogic.h"
#include "gameplay/GameLogic.h"
#include "player/Sword.h"
#include "tests/player/PlayerTestSupport.h"

namespace {

// The test framework builds a new fixture for each test, so each one gets its own Game, which
// lives until that test ends.
class BulletTest : public ::testing::Test {
  protected:
    player_test::Game game;
};

TEST_F(BulletTest, DragIsClampedToTheTrackAndReportsEveryLimit) {
    Bullet bullet;
    player_test::GiveModel(bullet, {25.0f, 2.0f, 2.8f});
    Sword hand;
    struct Case {
        glm::vec2 anchor;
        glm::vec2 offset;
        glm::vec2 want;
        bool inside;
        bool centralBand;  // else the hand tilts towards the edge
    };
    // The offset is scaled by 0.9 before it is added to the anchor: 25 + 1 * 0.9 = 25.9. The
    // result is held to x 23.2 to 26.8 and y 0.5 to 4.5. Landing exactly on a y limit already
    // counts as not inside, even without any offset.
    const Case cases[] = {
        {{25.0f, 2.0f}, {1.0f, 1.0f}, {25.9f, 2.9f}, true, true},
        {{25.0f, 2.0f}, {10.0f, 0.0f}, {26.8f, 2.0f}, false, false},   // right edge
        {{25.0f, 2.0f}, {-10.0f, 0.0f}, {23.2f, 2.0f}, false, false},  // left edge
        {{25.0f, 4.0f}, {0.0f, 10.0f}, {25.0f, 4.5f}, false, true},    // would be 13: top
        {{25.0f, 4.5f}, {0.0f, 0.0f}, {25.0f, 4.5f}, false, true},     // exactly the top
        {{25.0f, 0.5f}, {0.0f, 0.0f}, {25.0f, 0.5f}, false, true},     // exactly the bottom
        {{25.0f, 2.0f}, {0.0f, -10.0f}, {25.0f, 0.5f}, false, true},   // below the bottom
        {{24.2f, 2.0f}, {0.0f, 0.0f}, {24.2f, 2.0f}, true, false},     // left tilt band, inclusive
        {{24.3f, 2.0f}, {0.0f, 0.0f}, {24.3f, 2.0f}, true, true},
        {{26.0f, 2.0f}, {0.0f, 0.0f}, {26.0f, 2.0f}, true, false},  // right tilt band
    };
    for (const Case& c : cases) {
        // The drag is measured from touchPos and not from where the last case left the bullet, so
        // the anchor is set anew each time.
        bullet.touchPos = {c.anchor, 2.8f};
        // Cleared so that a tilt left by the previous case cannot pass for this one's.
        hand.originY = 0.0f;
        const bool inside = bullet.MoveBullet(c.offset.x, c.offset.y, &hand);
        EXPECT_EQ(inside, c.inside) << c.anchor.x << "," << c.anchor.y << " + " << c.offset.x << ","
                                    << c.offset.y;
        EXPECT_NEAR(bullet.Pos().x, c.want.x, 1e-4f);
        EXPECT_NEAR(bullet.Pos().y, c.want.y, 1e-4f);
        EXPECT_FLOAT_EQ(bullet.Pos().z, 2.8f);  // dragging never changes the depth
        // moveState is static, shared by all bullets, and is read right after the move that set
        // it.
        EXPECT_EQ(Bullet::moveState, c.centralBand) << c.anchor.x;
        // Left band tilts one step left, right band one right, the centre straightens.
        const float tilt = c.centralBand ? 0.0f : (c.want.x <= 24.2f ? -1.0f : 1.0f);
        EXPECT_FLOAT_EQ(hand.originY, tilt) << c.anchor.x;
    }
}

TEST_F(BulletTest, WithoutAModelTheAnchorAndParkingAreLeftAlone) {
    Bullet bullet;
    bullet.touchPos = {1.0f, 2.0f, 3.0f};
    // There is no model to take a position from, so the anchor must keep its three distinct values
    // through both calls.
    bullet.SetTouchPos();
    bullet.Reset();
    EXPECT_EQ(bullet.touchPos, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(bullet.HasModel());
}

class BulletFlightTest : public BulletTest {
  protected:
    void SetUp() override {
        PlayerLogic::Instance()->Init();
        bullet = PlayerLogic::Instance()->bullet();
        // Init may already have provided a model; one is added only if the bullet still has none.
        if (!bullet->HasModel()) player_test::GiveModel(*bullet, {25.0f, 2.1f, 2.8f});
        BlockLogic::curGameType = GameType::Normal;
    }
    // curGameType is static and outlives the fixture, so the endless test would otherwise leak its
    // mode into later tests.
    void TearDown() override { BlockLogic::curGameType = GameType::Normal; }
    Bullet* bullet = nullptr;
};

TEST_F(BulletFlightTest, EntryStartsBehindTheCameraAndReachesTheStartLineInATenthOfASecond) {
    struct Case {
        GameState before;
        bool preview;
        float endZ;
        GameState after;
    };
    // Only GameReady moves on to RunWait when the bullet arrives; Wind and Account stay as they
    // were. A preview flight ends farther out, at z 7.0 instead of 2.8.
    for (const Case& c : {Case{GameState::GameReady, false, 2.8f, GameState::RunWait},
                          Case{GameState::Wind, false, 2.8f, GameState::Wind},
                          Case{GameState::GameReady, true, 7.0f, GameState::RunWait},
                          Case{GameState::Account, true, 7.0f, GameState::Account}}) {
        GameLogic::Instance()->SetState(c.before);
        if (c.preview) {
            PlayerLogic::Instance()->PreviewEquip(3);
        } else {
            bullet->GameReady();
        }
        // The jump to z -5 happens in the call itself, before any frame has run.
        EXPECT_NEAR(bullet->Pos().z, -5.0f, 1e-4f);
        EXPECT_NEAR(bullet->Pos().x, 25.0f, 1e-4f);
        EXPECT_NEAR(bullet->Pos().y, 2.1f, 1e-4f);
        // The flight takes 0.1 s, six frames at 60 per second: after five the state must be
        // unchanged, and the sixth lands the bullet and runs the handler.
        game.booted->Frames(5);
        EXPECT_EQ(GameLogic::Instance()->State(), c.before);
        game.booted->Frames(1);
        EXPECT_NEAR(bullet->Pos().z, c.endZ, 1e-4f);
        EXPECT_EQ(GameLogic::Instance()->State(), c.after) << GameStateName(c.before) << c.preview;
    }
}

TEST_F(BulletFlightTest, AnEndlessReplayStartsWithoutATap) {
    BlockLogic::curGameType = GameType::Endless;
    GameLogic::Instance()->SetState(GameState::GameReady);
    bullet->GameReady();
    // The same six frames as a normal entry, but the state goes straight to BlockRun instead of
    // stopping at RunWait.
    game.booted->Frames(6);
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::BlockRun);
}

TEST_F(BulletFlightTest, ARestartCutsTheEntryShortAndStillRunsTheStartHandler) {
    GameLogic::Instance()->SetState(GameState::GameReady);
    bullet->GameReady();
    game.booted->Frames(2);
    // The first flight is two frames into its six. The second call runs that flight's arrival
    // handler at once, hence RunWait without another frame, and then puts the bullet back at z -5.
    bullet->GameReady();
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::RunWait);
    EXPECT_NEAR(bullet->Pos().z, -5.0f, 1e-4f);
}

TEST_F(BulletFlightTest, ExitFlightEndsTheRunTwoSecondsInAndOnlyOnce) {
    bullet->SetPos({25.0f, 2.1f, 2.8f});
    GameLogic::Instance()->SetState(GameState::Wind);
    bullet->BulletEnd();
    // 119 frames are about 1.98 s, just short of the two-second mark; the next two carry the timer
    // past it.
    game.booted->Frames(119);
    EXPECT_GT(bullet->timer, 1.9f);
    EXPECT_LT(bullet->timer, 2.0f);
    game.booted->Frames(2);
    // Once the end has fired the timer sits far below zero. The 180 frames that follow are only 3
    // s, so a timer still under -990 has not come near two seconds again.
    EXPECT_LT(bullet->timer, -990.0f);
    const float z = bullet->Pos().z;
    EXPECT_GT(z, 2.8f);
    // The run ends while the bullet is still on its way; the flight itself goes on to z 90.
    EXPECT_LT(z, 90.0f);
    game.booted->Frames(180);
    EXPECT_LT(bullet->timer, -990.0f);
    EXPECT_NEAR(bullet->Pos().z, 90.0f, 1e-3f);
}

}  // namespace
