/*
 * Tests the moving backdrop at two levels. The first half builds a small node tree and steps a
 * SceneMove by hand through Flow, with chosen frame lengths and track speeds, so positions can be
 * worked out exactly. The second half runs SceneMgr in a booted world: ChangeSceneAsyc loads a
 * backdrop over a few frames, fills sceneMoves and ColorChange, then calls back, and game frames
 * drive the movers from there. A scene must therefore be loaded before its movers are read.
 */
#include <gtest/gtest.h>

#include "frame/CommonComs.h"
#include "gameplay/BlockLogic.h"
#include "gameplay/GameLogic.h"
#include "platform/assets/Template.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/SceneGraph.h"
#include "player/SceneMove.h"
#include "tests/player/SceneWorldFixture.h"

namespace {

// ---------------------------------------------------------------- the scenery mover alone

// ColorChange with a mover, a textured track, three stars and two mountains.
struct MoverStage {
    // Owns the whole tree; the raw pointers below point into it and are good only while the stage
    // lives.
    std::shared_ptr<platform::Node> root = platform::Node::Create("ColorChange");
    SceneMove* move = nullptr;
    platform::MeshRenderer* track = nullptr;
    platform::Node* stars = nullptr;
    platform::Node* mountains = nullptr;

    MoverStage() {
        root->SetPosition({25, 0, 0});
        move = root->AddChild("ScriptMove")->AddComponent<SceneMove>();
        // The paths name siblings of the mover's own node, so they are looked up from the parent.
        // They have to be set before Start, or before the first Flow, which does the same set-up
        // if Start has not run.
        move->trackPath = "Track";
        move->starPath = "Stars";
        move->mountainPath = "Mountains";
        track = root->AddChild("Track")->AddComponent<platform::MeshRenderer>();
        track->material->mainTextureOffset = {0.0f, -0.25f};
        stars = root->AddChild("Stars");
        // All three begin at the same odd spot to show that Start lays them out itself, at x and y
        // 0 and 40 apart in depth.
        for (int i = 0; i < 3; ++i) stars->AddChild("Star")->SetLocalPosition({5.0f, 9.0f, -3.0f});
        mountains = root->AddChild("Mountains");
        for (int i = 0; i < 2; ++i) mountains->AddChild("Ridge")->SetLocalPosition({0.0f, 0.0f, 1.0f});
    }
};

TEST(SceneMoveTest, StarsStepAFixedAmountPerFrameAndWrap) {
    MoverStage s;
    s.move->Start();
    EXPECT_EQ(s.stars->Child(1)->LocalPosition(), glm::vec3(0, 0, 40));
    EXPECT_EQ(s.stars->Child(2)->LocalPosition(), glm::vec3(0, 0, 80));
    // Each step is 0.08 units, so 499 of them take the first star from 0 to -39.92, one step short
    // of the wrap.
    for (int i = 0; i < 499; ++i) s.move->Flow(i % 2 ? 0.1f : 0.001f);  // frame length does not matter
    EXPECT_NEAR(s.stars->Child(0)->LocalPosition().z, -39.92f, 1e-3f);
    s.move->Flow(0.016f);
    // Step 500 reaches -40 and sends the star to 80. The other two are then at 0 and 40, so the
    // spacing of 40 is kept.
    EXPECT_EQ(s.stars->Child(0)->LocalPosition(), glm::vec3(0, 0, 80));
    EXPECT_NEAR(s.stars->Child(1)->LocalPosition().z, 0.0f, 1e-3f);
}

TEST(SceneMoveTest, MountainsAndTextureFollowTime) {
    struct Case {
        const char* what;
        float tileLength;
        float trackSpeed;
        float dt;
        int frames;
        float offset;  // texture offset after the frames
    };
    // The offset falls by track speed / tile length per second when both are above zero, otherwise
    // by a fixed 0.5 per second, which also avoids dividing by a zero length. With 10 and 5 that
    // is 2 per second, or 0.1 in 0.05 s: -0.25 becomes -0.35.
    const Case cases[] = {
        {"fixed rate", 0.0f, 30.0f, 0.5f, 1, -0.5f},        // −0.25 − 0.5 × 0.5
        {"with the track", 5.0f, 10.0f, 0.05f, 1, -0.35f},  // 10 / 5 units per second
        {"track stopped: fixed rate", 5.0f, 0.0f, 0.5f, 1, -0.5f},
        {"wraps at −1 to 0", 0.0f, 0.0f, 1.5f, 1, 0.0f},  // −0.25 − 0.75 = −1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoverStage s;
        s.move->tileLength = c.tileLength;
        for (int i = 0; i < c.frames; ++i) s.move->Flow(c.dt, c.trackSpeed);
        EXPECT_NEAR(s.track->material->mainTextureOffset.y, c.offset, 1e-5f);
        // Flow ran without a call to Start, yet the starting offset was picked up. It also keeps
        // its value while the texture scrolls.
        EXPECT_FLOAT_EQ(s.move->startValue, -0.25f);
    }
    MoverStage s;
    s.move->Start();
    // Ridges are laid 20 apart from the first one's depth of 1, and move 8 units per second: 21
    // becomes 13 after one second.
    EXPECT_EQ(s.mountains->Child(1)->LocalPosition(), glm::vec3(0, 0, 21));
    s.move->Flow(1.0f);
    EXPECT_EQ(s.mountains->Child(1)->LocalPosition(), glm::vec3(0, 0, 13));
    s.move->Flow(2.0f);  // 1 − 8 − 16 = −23: behind the camera, back to the far end
    EXPECT_EQ(s.mountains->Child(0)->LocalPosition(), glm::vec3(0, 0, 140));
}

TEST(SceneMoveTest, AHitDuringAShakeRestartsFromTheRestPosition) {
    MoverStage s;
    s.move->Start();
    const glm::vec3 rest = s.root->Position();
    s.move->ShakeScene();
    s.move->Flow(0.03f);
    EXPECT_NE(s.root->Position(), rest);
    EXPECT_LE(glm::distance(s.root->Position(), rest), 0.2f);
    s.move->ShakeScene();
    // The scenery is put back before the new shake begins. Were the displaced position taken as
    // the rest position, each overlapping hit would leave the backdrop a little further off.
    EXPECT_EQ(s.root->Position(), rest);
    s.move->Flow(0.03f);
    s.move->Flow(0.03f);
    EXPECT_TRUE(s.move->IsShaking());  // the second shake runs its own 0.1 s
    EXPECT_NE(s.root->Position(), rest);
    EXPECT_FLOAT_EQ(s.root->Position().x, 25.0f);
    // Brings the second shake to 0.11 s, past its length of 0.1 s, so the root must be exactly at
    // rest again.
    s.move->Flow(0.05f);
    EXPECT_FALSE(s.move->IsShaking());
    EXPECT_EQ(s.root->Position(), rest);
}

TEST(SceneMoveTest, AMoverWithoutPartsStillRuns) {
    auto root = platform::Node::Create("ColorChange");
    auto* move = root->AddChild("ScriptMove")->AddComponent<SceneMove>();
    move->starPath = "Nothing";
    move->Flow(0.1f, 10.0f);
    move->ShakeScene();
    // Longer than a whole shake, so the root is back at its origin when checked.
    move->Flow(0.2f);
    EXPECT_EQ(move->material, nullptr);
    EXPECT_TRUE(move->transArr.empty());
    EXPECT_EQ(root->Position(), glm::vec3(0));
}

// ---------------------------------------------------------------- the scene manager

class SceneMgrTest : public WorldTest {
  protected:
    // The first call creates the manager, and creation moves the camera; a test that prepares the
    // camera must do so before calling this.
    SceneMgr& mgr() { return *SceneMgr::Instance(); }
    // Until the backdrop is ready (a few frames).
    void Load(const std::string& name, int* calls) {
        // The callback may run in a later frame and writes through the pointer, so the caller's
        // counter has to outlive the load.
        mgr().ChangeSceneAsyc(name, [calls] { ++*calls; });
        game->Frames(4);
    }
};

TEST_F(SceneMgrTest, CreationPlacesTheCameraRig) {
    platform::Node* camera = CommonComs::MainCamera->GetNode();
    // Spoils the position and field of view first, so the checks pass only if creating the manager
    // sets them.
    camera->Parent()->SetPosition({0, 0, 0});
    CommonComs::MainCamera->fieldOfView = 60.0f;
    mgr();
    EXPECT_EQ(camera->Parent()->Position(), SceneConst::CameraPos3);
    EXPECT_FLOAT_EQ(CommonComs::MainCamera->fieldOfView, 90.0f);
    EXPECT_NEAR(camera->LocalEulerAngles().x, 10.0f, 1e-3f);
}

TEST_F(SceneMgrTest, EveryBackdropLoadsCleanlyWithItsMovers) {
    struct Case {
        const char* scene;
        size_t movers;
    };
    const Case cases[] = {{"EmptyScene", 0},
                          {"BT_Scene_BgLine_003", 1},
                          {"BT_Scene_BgLine_004", 1},
                          {"BT_Scene_BgLine_005", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        testing_support::LogCapture log;
        int calls = 0;
        Load(c.scene, &calls);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(platform::SceneGraph::Instance().ActiveSceneName(), c.scene);
        ASSERT_EQ(mgr().sceneMoves.size(), c.movers);
        EXPECT_EQ(log.Errors(), 0u);
        if (c.movers == 0) {
            // A hit can ask for a shake in a scene without movers, and that must do nothing.
            mgr().ShakeScene();  // nothing to act on
            continue;
        }
        SceneMove* move = mgr().sceneMoves[0];
        // Looks up the mover's parts here and now, so the checks below do not depend on what the
        // loading frames have already done.
        move->Start();
        EXPECT_NE(move->material, nullptr);
        EXPECT_EQ(move->transArr.size(), 3u);
        EXPECT_EQ(move->mountainArr.size(), 8u);
        EXPECT_GT(move->tileLength, 0.0f);
        // The track is the textured surface the lanes lie on.
        EXPECT_FALSE(move->material->texture.empty());
    }
}

TEST_F(SceneMgrTest, TheActiveBackdropIsNotReloadedAndStillCallsBack) {
    int calls = 0;
    Load("BT_Scene_BgLine_004", &calls);
    // The same node after the second request shows that the backdrop was kept and not rebuilt.
    platform::Node* colorChange = mgr().ColorChange.Get();
    ASSERT_NE(colorChange, nullptr);
    mgr().ChangeSceneAsyc("BT_Scene_BgLine_004", [&calls] { ++calls; });
    EXPECT_EQ(calls, 2);  // at once
    game->Frames(4);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(mgr().ColorChange.Get(), colorChange);
}

TEST_F(SceneMgrTest, OnlyTheLastOfOverlappingRequestsCallsBackOnce) {
    int first = 0;
    int second = 0;
    mgr().ChangeSceneAsyc("BT_Scene_BgLine_003", [&first] { ++first; });
    // One frame leaves the first load unfinished, so the second request overtakes it. Eight more
    // are enough for a late callback or a leftover mover from the first to show up.
    game->Frames(1);
    mgr().ChangeSceneAsyc("BT_Scene_BgLine_005", [&second] { ++second; });
    game->Frames(8);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(platform::SceneGraph::Instance().ActiveSceneName(), "BT_Scene_BgLine_005");
    EXPECT_EQ(mgr().sceneMoves.size(), 1u);
}

TEST_F(SceneMgrTest, AnUnknownBackdropIsLoggedAndTheRunGoesOn) {
    testing_support::LogCapture log;
    int calls = 0;
    mgr().ChangeSceneAsyc("", [&calls] { ++calls; });
    // The call back comes within the request, before any frame has run, so a caller waiting on it
    // is not left hanging.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(mgr().sceneMoves.empty());
    EXPECT_GE(log.Errors(), 1u);
    // Types 1 and 4 share a backdrop; a type outside the known ones gives no scene name.
    EXPECT_EQ(SceneMgr::SceneNameOfEffectType(1), "BT_Scene_BgLine_003");
    EXPECT_EQ(SceneMgr::SceneNameOfEffectType(4), "BT_Scene_BgLine_003");
    EXPECT_EQ(SceneMgr::SceneNameOfEffectType(2), "BT_Scene_BgLine_004");
    EXPECT_EQ(SceneMgr::SceneNameOfEffectType(3), "BT_Scene_BgLine_005");
    EXPECT_EQ(SceneMgr::SceneNameOfEffectType(7), "");
}

TEST_F(SceneMgrTest, TheTrackScrollsWithTheBlocksDuringARun) {
    int calls = 0;
    Load("BT_Scene_BgLine_003", &calls);
    SceneMove* move = mgr().sceneMoves.at(0);
    // Lets the mover start, which is when it records the rest position read below.
    game->Frames(1);
    // Shaking on a hit moves the scenery and brings it back.
    const glm::vec3 rest = move->originPos;
    EXPECT_EQ(rest, glm::vec3(25, 0, 0));
    mgr().ShakeScene();
    // Three frames are 0.05 s, halfway through the shake. With the six that follow it comes to
    // 0.15 s, past the end.
    game->Frames(3);
    EXPECT_NE(mgr().ColorChange.Get()->Position(), rest);
    game->Frames(6);
    EXPECT_EQ(mgr().ColorChange.Get()->Position(), rest);

    GameLogic::Instance()->SetState(GameState::BlockRun);
    BlockLogic::Instance()->startBockSpeed = 20.0f;
    move->curValue = 0.0f;  // far from the wrap at −1
    const float before = move->curValue;
    game->Frames(6);  // 0.1 s
    const float scrolled = before - move->curValue;
    // The offset runs downwards, hence before minus after. As an example, a tempo scale of 1 and a
    // tile length of 5 would give 20 / 5 x 0.1 = 0.4, well short of the wrap, which would spoil
    // the difference.
    EXPECT_NEAR(scrolled, 20.0f * BlockLogic::Instance()->bpmScale() / move->tileLength * 0.1f, 0.01f);
    // The speed and the state belong to shared singletons, so both are put back before the test
    // ends.
    BlockLogic::Instance()->startBockSpeed = 0.0f;
    GameLogic::Instance()->SetState(GameState::None);
}

}  // namespace
