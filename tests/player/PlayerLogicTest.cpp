/*
 * Drives the player's steering and hit logic inside a booted game. Steering tests set pointer or
 * key state and then run whole frames, because the weapon moves only when the player's step reads
 * that state. Hit, combo and coin tests skip the frames and call the player directly, so nothing
 * shifts between placing a block and judging it. Expected positions are worked out from 200 pixels
 * per track unit and the stored sensitivity, and they depend on the weapon starting from the same
 * rest position.
 */
#include <gtest/gtest.h>

#include <limits>

#include "frame/CommonComs.h"
#include "gameplay/Block.h"
#include "gameplay/BlockLogic.h"
#include "gameplay/GameLogic.h"
#include "gameplay/GameRunData.h"
#include "gameplay/LongBlock.h"
#include "platform/backend/Keys.h"
#include "platform/backend/Pointer.h"
#include "platform/scene/Camera.h"
#include "player/Gold.h"
#include "save/UserDataCtrl.h"
#include "tests/player/PlayerTestSupport.h"

namespace {

// Rest position on the centre line of the track: the right edge is 1.8 units away at x 26.8, and
// the lowest height is 1.5 units down at y 0.5.
constexpr glm::vec3 kRest{25.0f, 2.0f, 3.0f};

// Shared fixture: a fresh booted game per test, a weapon at rest in a running state, and helpers
// that feed one pointer change per frame.
class PlayerLogicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        player = PlayerLogic::Instance();
        player->Init();
        // The model's child nodes get no offset of their own, so the hit point coincides with the
        // weapon's position and an offset from kRest is also an offset from the hit point.
        player_test::GiveModel(*player->bullet(), kRest);
        player->cutScale = 200.0f;  // a 720-pixel screen over the 3.6-unit track
        GameLogic::Instance()->SetState(GameState::BlockRun);
        GameRunData::Instance()->Reset();
    }
    // Keys and pointer are set through platform calls, not through the game object, so they are
    // let go here; some tests end with the finger still down.
    void TearDown() override {
        platform::ReleaseSteerKeys();
        platform::BeginPointerFrame();
        platform::SetPointerUp(platform::Pointer().position);
    }
    // One frame with the finger down (or moved) at `p`.
    void Touch(glm::vec2 p) {
        platform::BeginPointerFrame();
        platform::SetPointerDown(p);
        game.booted->Frames(1);
    }
    // Lifts the finger where it last was, so the release itself adds no movement.
    void Release() {
        platform::BeginPointerFrame();
        platform::SetPointerUp(platform::Pointer().position);
        game.booted->Frames(1);
    }
    glm::vec3 Weapon() const { return player->bullet()->Pos(); }
    // Init receives only x and y; the depth comes from the SetPos after it. The block belongs to
    // the pool, and goes back either when it is struck or through PoolMgr::Reset.
    Block* MakeBlock(const glm::vec3& pos) {
        auto* block = PoolMgr::GetAs<Block>(PoolType::Block_MiddleBlock);
        block->Init(0.0f, 10.0f, 0, pos.x, pos.y);
        block->SetPos(pos);
        BlockLogic::Instance()->AddBlock(block);
        return block;
    }

    // Constructed before SetUp runs, so the player pointer fetched there is the singleton made for
    // this boot, and the main object that GiveModel attaches to already exists.
    player_test::Game game;
    PlayerLogic* player = nullptr;
};

// Worked case: 22 x 0.1 / 200 is 0.011 units per pixel, so 100 pixels make 1.1 units, and 0.9 of
// that moves x from 25 to 25.99. A negative y drag lowers the weapon.
TEST_F(PlayerLogicTest, TheWeaponFollowsTheFingerInTheSameFrame) {
    struct Case {
        float sensitivity;
        glm::vec2 drag;  // pixels
        glm::vec2 want;  // weapon x, y
    };
    // Sensitivity x 0.1 / 200 pixels per unit, then 0.9 of it.
    for (const Case& c :
         {Case{22.0f, {100.0f, 0.0f}, {25.99f, 2.0f}}, Case{11.0f, {100.0f, 0.0f}, {25.495f, 2.0f}},
          Case{22.0f, {0.0f, -50.0f}, {25.0f, 1.505f}}, Case{10.0f, {-200.0f, 0.0f}, {24.1f, 2.0f}}}) {
        UserDataCtrl::Instance()->data().moveSpeed = c.sensitivity;
        player->bullet()->SetPos(kRest);
        const glm::vec2 start{360.0f, 700.0f};
        Touch(start);
        EXPECT_EQ(Weapon(), kRest) << "no move on the frame a touch begins";
        Touch(start + c.drag);
        EXPECT_NEAR(Weapon().x, c.want.x, 1e-4f) << c.sensitivity;
        EXPECT_NEAR(Weapon().y, c.want.y, 1e-4f) << c.sensitivity;
        EXPECT_FLOAT_EQ(Weapon().z, kRest.z);
        // Without the release, the next case's first touch would count as a drag back from this
        // one's end point.
        Release();
    }
}

// One unit of sensitivity is worth 0.0225 track units over this drag, so 0.225 means a clamp to 10
// and 0.9 a clamp to 40. NaN and both infinities give 0.495, which is sensitivity 22, instead of
// landing on either limit.
TEST_F(PlayerLogicTest, AStoredSensitivityOutsideTheSliderDragsAsTheSliderWould) {
    struct Case {
        float stored;
        float moved;  // weapon x after a 50-pixel drag: clamped sensitivity x 0.1 / 200 x 0.9 x 50
    };
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    for (const Case& c : {Case{0.0f, 0.225f}, Case{-22.0f, 0.225f}, Case{5.0f, 0.225f}, Case{1e30f, 0.9f},
                          Case{99.0f, 0.9f}, Case{kNaN, 0.495f}, Case{kInf, 0.495f}, Case{-kInf, 0.495f}}) {
        UserDataCtrl::Instance()->data().moveSpeed = c.stored;
        player->bullet()->SetPos(kRest);
        const glm::vec2 start{360.0f, 700.0f};
        Touch(start);
        Touch(start + glm::vec2(50.0f, 0.0f));
        EXPECT_NEAR(Weapon().x - kRest.x, c.moved, 1e-4f) << c.stored;
        EXPECT_FLOAT_EQ(Weapon().y, kRest.y) << c.stored;
        Release();
    }
}

// Movement comes from the change in finger position, so repeated frames at one point add nothing,
// and each new touch sets its own reference point.
TEST_F(PlayerLogicTest, AHeldStillFingerNeverMovesAndAReleaseStartsAFreshAnchor) {
    UserDataCtrl::Instance()->data().moveSpeed = 22.0f;
    Touch({300.0f, 600.0f});
    for (int i = 0; i < 5; ++i) Touch({300.0f, 600.0f});
    EXPECT_EQ(Weapon(), kRest);
    Touch({400.0f, 600.0f});
    EXPECT_NEAR(Weapon().x, 25.99f, 1e-4f);
    Release();
    // The new touch lands far away: measured from there, not from the old finger.
    Touch({100.0f, 600.0f});
    EXPECT_NEAR(Weapon().x, 25.99f, 1e-4f);
    Touch({50.0f, 600.0f});
    EXPECT_NEAR(Weapon().x, 25.99f - 0.495f, 1e-4f);
}

TEST_F(PlayerLogicTest, PushingPastAnEdgeMovesTheAnchorSoTurningBackAnswersAtOnce) {
    UserDataCtrl::Instance()->data().moveSpeed = 22.0f;
    // A full screen width is 7.92 units before the 0.9: far past the edge.
    Touch({0.0f, 700.0f});
    Touch({720.0f, 700.0f});
    EXPECT_FLOAT_EQ(Weapon().x, 26.8f);
    // Turning back 20 pixels gives 0.22 units, 0.198 after the 0.9. With the anchor left at the
    // first touch, the weapon would stay pinned to the edge until the whole overshoot was undone.
    Touch({700.0f, 700.0f});
    EXPECT_NEAR(Weapon().x, 26.8f - 0.198f, 1e-4f);
}

TEST_F(PlayerLogicTest, SteeringKeysMoveTheWeaponAsADragWouldAndStopAtTheTrack) {
    using platform::SteerKey;
    struct Case {
        std::vector<SteerKey> keys;
        int frames;
        glm::vec2 want;
    };
    // 6 units a second: 0.1 a frame at 60 frames a second.
    const Case cases[] = {
        {{SteerKey::Right}, 6, {25.6f, 2.0f}},
        {{SteerKey::Left}, 3, {24.7f, 2.0f}},
        {{SteerKey::Up, SteerKey::Left}, 5, {24.5f, 2.5f}},
        {{SteerKey::Down}, 60, {25.0f, 0.5f}},                  // held into the bottom: stays there
        {{SteerKey::Right}, 60, {26.8f, 2.0f}},                 // into the right edge
        {{SteerKey::Left, SteerKey::Right}, 5, {25.0f, 2.0f}},  // both: no way to go
    };
    for (const Case& c : cases) {
        player->bullet()->SetPos(kRest);
        for (SteerKey k : c.keys) platform::SetSteerKey(k, true);
        game.booted->Frames(c.frames);
        EXPECT_NEAR(Weapon().x, c.want.x, 1e-3f) << c.frames;
        EXPECT_NEAR(Weapon().y, c.want.y, 1e-3f) << c.frames;
        EXPECT_FLOAT_EQ(Weapon().z, kRest.z);
        platform::ReleaseSteerKeys();
        // One frame with no key held separates the cases.
        game.booted->Frames(1);
    }
    // Pushed into an edge, turning back answers at once.
    player->bullet()->SetPos(kRest);
    platform::SetSteerKey(SteerKey::Right, true);
    game.booted->Frames(40);
    // Right has to be let go before Left is pressed, since the two together cancel out.
    platform::ReleaseSteerKeys();
    platform::SetSteerKey(SteerKey::Left, true);
    game.booted->Frames(2);
    // Forty frames would carry the weapon 4 units but it stops at 26.8; two frames back at 0.1
    // each give 26.6.
    EXPECT_NEAR(Weapon().x, 26.6f, 1e-3f);
    platform::ReleaseSteerKeys();
    // Outside a run the keys do nothing.
    GameLogic::Instance()->SetState(GameState::Pause);
    player->bullet()->SetPos(kRest);
    platform::SetSteerKey(SteerKey::Right, true);
    game.booted->Frames(5);
    EXPECT_EQ(Weapon(), kRest);
    platform::ReleaseSteerKeys();
}

TEST_F(PlayerLogicTest, OnlyARunMovesTheWeaponAndOnlyTheListedStatesListen) {
    UserDataCtrl::Instance()->data().moveSpeed = 22.0f;
    for (GameState s : {GameState::RunWait, GameState::SensitivitySet, GameState::Pause, GameState::Died,
                        GameState::Wind, GameState::GoldRun}) {
        GameLogic::Instance()->SetState(s);
        player->bullet()->SetPos(kRest);
        Touch({300.0f, 700.0f});
        Touch({400.0f, 700.0f});
        // Of the states listed, GoldRun alone is a run; RunWait and SensitivitySet register the
        // touch but leave the weapon where it is.
        const bool moves = s == GameState::GoldRun;
        EXPECT_EQ(Weapon().x != kRest.x, moves) << GameStateName(s);
        // States that do not listen leave the touch idle.
        const bool listens =
            s == GameState::RunWait || s == GameState::SensitivitySet || s == GameState::GoldRun;
        // firstTouch stays true until a listening state has taken a touch, so it shows whether the
        // state noticed the finger at all.
        EXPECT_EQ(player->firstTouch, !listens) << GameStateName(s);
        Release();
        // Puts the touch state back to idle, so the next state's check does not depend on how this
        // one handled the release.
        player->ResesTouchState();
    }
}

TEST_F(PlayerLogicTest, AFingerLiftedDuringAPauseDoesNotMakeTheWeaponJumpAfterIt) {
    UserDataCtrl::Instance()->data().moveSpeed = 22.0f;
    Touch({300.0f, 700.0f});
    Touch({400.0f, 700.0f});
    const glm::vec3 dragged = Weapon();
    GameLogic::Instance()->GamePause();
    // The lift happens while paused, a state that does not listen. If the old anchor at 400
    // survived, the touch at 100 would read as a 300-pixel drag and throw the weapon 2.97 units
    // left.
    Release();
    GameLogic::Instance()->GameContinue();
    Touch({100.0f, 700.0f});
    EXPECT_EQ(Weapon(), dragged);
    Touch({110.0f, 700.0f});
    EXPECT_NEAR(Weapon().x, dragged.x + 0.099f, 1e-4f);
}

// Waiting alone does not resume: three frames without a finger stay in AdsWait. The touch that
// resumes the run only sets the anchor, so the weapon does not move.
TEST_F(PlayerLogicTest, TheFirstHeldFrameAfterAReviveResumesTheRun) {
    GameLogic::Instance()->SetState(GameState::Died);
    GameLogic::Instance()->SetState(GameState::AdsWait);
    game.booted->Frames(3);
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::AdsWait);
    Touch({300.0f, 700.0f});
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::BlockRun);
    EXPECT_EQ(Weapon(), kRest);
}

// The reach is 1 unit sideways, 1.5 in height and 2 in depth, either way. The misses lie 1/16
// beyond a bound, a step floats hold exactly, so rounding cannot decide a case.
TEST_F(PlayerLogicTest, HitWindowBoundsAreInclusive) {
    struct Case {
        glm::vec3 offset;  // block minus hit point
        bool struck;
    };
    // Depth difference is hit point minus block: a block 2 farther is at dz = -2.
    const Case cases[] = {
        {{1.0f, 1.5f, 2.0f}, true},      {{-1.0f, -1.5f, -2.0f}, true},  {{0.0f, 0.0f, 2.0625f}, false},
        {{0.0f, 0.0f, -2.0625f}, false}, {{1.0625f, 0.0f, 0.0f}, false}, {{0.0f, 1.5625f, 0.0f}, false},
        {{0.0f, -1.5625f, 2.0f}, false}, {{-1.0f, 1.5f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        const int before = player->TotalBlockCount;
        Block* block = MakeBlock(kRest + c.offset);
        player->CheckBullet(block);
        EXPECT_EQ(player->TotalBlockCount - before, c.struck ? 1 : 0)
            << c.offset.x << "," << c.offset.y << "," << c.offset.z;
        // A struck block goes back to its pool at once.
        EXPECT_EQ(block->IsActive(), !c.struck);
        PoolMgr::Reset(block);
    }
}

// The cue sits 1.75 units to the side, beyond the 1-unit reach of an ordinary block, yet it is
// used up. It adds nothing to the block count or the combo; its effect shows in the camera's local
// z some frames later.
TEST_F(PlayerLogicTest, ACameraCueDashesWhereverTheWeaponIs) {
    Block* cue = MakeBlock(kRest + glm::vec3(1.75f, 0.0f, 1.0f));
    cue->chapterType = ChapterEffectType::B1;
    CameraLogic::Instance()->ResetCamera();
    player->CheckBullet(cue);
    EXPECT_FALSE(cue->IsActive());
    EXPECT_EQ(player->TotalBlockCount, 0);
    EXPECT_EQ(player->combo, 0);
    game.booted->Frames(12);
    EXPECT_GT(CameraLogic::Instance()->LocalPos().z, -1.9f);
    PoolMgr::Reset(cue);
}

// The hit that reaches a threshold already scores at the new rate: the 10th is worth 2 points and
// the 30th is worth 3.
TEST_F(PlayerLogicTest, ComboBandsSetPointsAndTrackSpeedAndRegenerateHealth) {
    struct Band {
        int combo;    // the hit that makes this combo
        int points;   // what that hit scores
        float track;  // the track speed factor after it
    };
    GameRunData::Instance()->health = 1;
    for (const Band& b : {Band{1, 1, 1.0f}, Band{9, 1, 1.0f}, Band{10, 2, 1.2f}, Band{29, 2, 1.2f},
                          Band{30, 3, 1.5f}, Band{50, 3, 1.5f}}) {
        while (player->combo < b.combo - 1) player->AddCombo(true);
        // Read after the filler hits, so the difference is the score of the deciding hit alone.
        const int score = GameRunData::Instance()->sorce;
        player->AddCombo(true);
        EXPECT_EQ(GameRunData::Instance()->sorce - score, b.points) << b.combo;
        EXPECT_FLOAT_EQ(BlockLogic::Instance()->moveSpeedScale, b.track) << b.combo;
    }
    EXPECT_EQ(player->SongMaxCombo, 50);
    // One health back at combo 50 (the default), capped by the song's limit.
    EXPECT_EQ(GameRunData::Instance()->health, 2);
    // A reset drops the combo and the track speed factor but keeps the song's best combo.
    player->ResetCombo();
    EXPECT_EQ(player->combo, 0);
    EXPECT_FLOAT_EQ(BlockLogic::Instance()->moveSpeedScale, 1.0f);
    EXPECT_EQ(player->SongMaxCombo, 50);
}

TEST_F(PlayerLogicTest, LongPiecesCountIntoTheCombo) {
    auto* piece = PoolMgr::GetAs<LongBlock>(PoolType::LongBTBlock_Long);
    ASSERT_NE(piece, nullptr);
    piece->Init(0.0f, 10.0f, 0, kRest.x, kRest.y);
    piece->SetPos(kRest);
    BlockLogic::Instance()->AddBlock(piece);
    player->CheckBullet(piece);
    EXPECT_EQ(player->combo, 1);
    EXPECT_EQ(player->TotalBlockCount, 1);
    PoolMgr::Reset(piece);
}

// The three coins in reach are neighbours in the list, so a loop that removed one and then stepped
// on would pass over the next. The fourth, 2.5 units deep, must be the one left.
TEST_F(PlayerLogicTest, CoinsAreCollectedWithoutAHeightTestAndNoneIsSkipped) {
    GameLogic::Instance()->SetState(GameState::GoldRun);
    GoldLogic* lane = GoldLogic::Instance();
    lane->Golds.clear();
    // Three coins in reach at once, one far above the weapon and one out of reach.
    const glm::vec3 places[] = {kRest + glm::vec3(0.0f, 1.4f, -1.0f), kRest,
                                kRest + glm::vec3(0.5f, 0.0f, 1.5f), kRest + glm::vec3(0.0f, 0.0f, 2.5f)};
    for (const glm::vec3& p : places) {
        auto* gold = PoolMgr::GetAs<Gold>(PoolType::Gold);
        gold->SetPos(p);
        lane->Golds.push_back(gold);
    }
    const int before = GameRunData::Instance()->hitGoldCount;
    // Called directly instead of through a frame, so the coins are judged exactly where they were
    // placed.
    player->Hit(GameState::GoldRun);
    EXPECT_EQ(GameRunData::Instance()->hitGoldCount - before, 3);
    ASSERT_EQ(lane->Golds.size(), 1u);
    EXPECT_FLOAT_EQ(lane->Golds.front()->Pos().z, kRest.z + 2.5f);
}

}  // namespace
