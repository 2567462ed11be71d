/*
 * Steps the camera rig through its glide back to the run pose and through its dash, and compares
 * positions at chosen frames. Each test first puts the rig in a known pose, then starts the motion
 * and samples it on the way and at the end.
 */
#include <gtest/gtest.h>

#include "frame/CommonComs.h"
#include "platform/scene/Camera.h"
#include "tests/player/PlayerTestSupport.h"

namespace {

constexpr float kEps = 1e-3f;

class CameraLogicTest : public ::testing::Test {
  protected:
    platform::Node* Cam() const { return CommonComs::MainCamera->GetNode(); }
    player_test::Game game;
    // Declared after game, so the instance is fetched only once the Game has been built.
    CameraLogic* rig = CameraLogic::Instance();
};

TEST_F(CameraLogicTest, ResetPlacesTheRigAndTheGlideEndsInTheRunPose) {
    Cam()->SetLocalPosition({1.0f, 2.0f, 5.0f});
    rig->ResetPos();
    // ResetPos changes only the local z, from 5 to -2; x and y keep their values until Back glides
    // them to the run pose.
    EXPECT_NEAR(glm::distance(rig->LocalPos(), glm::vec3(1.0f, 2.0f, -2.0f)), 0.0f, kEps);
    EXPECT_NEAR(glm::distance(rig->CameraParentPos(), glm::vec3(25.0f, 4.0f, 0.5f)), 0.0f, kEps);
    EXPECT_NEAR(rig->LocalEulerAngle().x, 10.0f, kEps);
    rig->Back(2.0f);
    game.booted->Frames(60);
    const glm::vec3 half = rig->LocalPos();
    EXPECT_GT(half.x, 0.0f);
    EXPECT_LT(half.x, 1.0f);
    // Two seconds are 120 frames; the extra one makes sure the glide has ended. The parent's (25,
    // 4, 0.5) plus the local (0, -1, -2) then gives the world position.
    game.booted->Frames(61);
    EXPECT_NEAR(glm::distance(rig->LocalPos(), glm::vec3(0.0f, -1.0f, -2.0f)), 0.0f, kEps);
    // The run pose: the camera at (25, 3, -1.5) in the world.
    EXPECT_NEAR(glm::distance(rig->Pos(), glm::vec3(25.0f, 3.0f, -1.5f)), 0.0f, 0.05f);
}

TEST_F(CameraLogicTest, DashReachesTheParentAtPointFourAndIsBackAtPointNine) {
    rig->ResetCamera();
    rig->MoveBackCamera();
    game.booted->Frames(12);
    EXPECT_LT(rig->LocalPos().z, -0.01f);
    game.booted->Frames(12);  // 0.4 s
    EXPECT_NEAR(rig->LocalPos().z, 0.0f, 0.01f);
    // Frame 39, at 0.65 s, falls inside the way back, so z must lie strictly between the parent
    // and the resting -2.
    game.booted->Frames(15);
    EXPECT_LT(rig->LocalPos().z, -0.5f);
    EXPECT_GT(rig->LocalPos().z, -2.0f);
    game.booted->Frames(16);  // 0.9 s and one frame for the second tween's start
    EXPECT_NEAR(rig->LocalPos().z, -2.0f, 0.01f);
}

}  // namespace
