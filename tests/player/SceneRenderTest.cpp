// The backdrops drawn from the run camera (GL under Xvfb; skipped without a display).

#include <gtest/gtest.h>

#include "frame/LoadMgrAssets.h"
#include "platform/device/Device.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneGraph.h"
#include "player/SceneConst.h"
#include "player/SceneMgr.h"
#include "tests/support/Pictures.h"

namespace {

using testing_support::Region;

class SceneRenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* why = testing_support::NoPictures()) GTEST_SKIP() << why;
        ASSERT_TRUE(camera.Open());
        platform::SceneGraph::Instance().Clear();
    }
    void TearDown() override {
        platform::SceneGraph::Instance().Clear();
        camera.Close();
    }
    // The run camera rig, as the start scene and the scene manager place it.
    void RunCamera() {
        platform::Node* rig = platform::SceneGraph::Instance().CreateRoot("CameraParent");
        rig->SetPosition(SceneConst::CameraPos3);
        platform::Node* node = rig->AddChild("MainCamera");
        node->SetLocalPosition({0, -1, -2});
        node->SetLocalEulerAngles(SceneConst::CameraRot3);
        auto* camera = node->AddComponent<platform::Camera>();
        camera->fieldOfView = SceneConst::FileView3;
        camera->farClip = 400.0f;
        camera->cullingMask = platform::LayerBit(platform::kLayerDefault);
    }
    static double Brightness(const platform::ImagePixels& img, Region r) {
        double sum = 0.0;
        int n = 0;
        for (int y = r.y0; y < r.y1; ++y) {
            for (int x = r.x0; x < r.x1; ++x) {
                const uint8_t* p = img.At(x, y);
                sum += 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
                ++n;
            }
        }
        return sum / n;
    }

    testing_support::PictureCamera camera;
};

TEST_F(SceneRenderTest, TheTrackOutshinesTheSceneryAndTheBackdropIsCheap) {
    SceneMgr::RegisterScenes();
    for (const char* name : {"BT_Scene_BgLine_003", "BT_Scene_BgLine_004", "BT_Scene_BgLine_005"}) {
        SCOPED_TRACE(name);
        platform::SceneGraph::Instance().Clear();
        RunCamera();
        auto scene = LoadMgr::Load<platform::Template>(std::string("Scenes/") + name);
        ASSERT_NE(scene, nullptr);
        platform::SceneGraph::Instance().AddRoot(scene->InstantiateFree());
        camera.Renderer().Render(platform::SceneGraph::Instance());
        platform::ImagePixels img;
        ASSERT_TRUE(camera.Renderer().ReadPixels(img));
        ASSERT_EQ(img.width, 360);
        // The track fills the lower middle; the far scenery and the sky sit above the horizon.
        const double track = Brightness(img, {120, 560, 240, 740});
        const double scenery = Brightness(img, {0, 300, 360, 360});
        const double sky = Brightness(img, {0, 40, 360, 200});
        EXPECT_GT(track, 1.5 * scenery) << track << " vs " << scenery;
        EXPECT_GT(track, 1.5 * sky) << track << " vs " << sky;
        // Room left for blocks, weapon, hand, effects and the interface within a frame's budget.
        EXPECT_LE(camera.Renderer().Stats().drawCalls, 20);
    }
}

}  // namespace
