// Effects drawn for real (GL under Xvfb), checked by content in regions.

#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "platform/fx/LineRenderer.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/RectTransform.h"
#include "tests/support/Pictures.h"

namespace {

using namespace platform;
using namespace platform::fx;
using namespace testing_support;

class FxPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* why = testing_support::NoPictures()) GTEST_SKIP() << why;
        ASSERT_TRUE(camera.Open());
        SceneGraph::Instance().Clear();
    }
    void TearDown() override {
        SceneGraph::Instance().Clear();
        camera.Close();
    }
    testing_support::PictureCamera camera;
};

TEST_F(FxPicture, BillboardsLinesAndCanvasParticlesAreDrawn) {
    // World: a camera at the origin looking along +z; at 5 units a unit of height is about
    // 135 pixels.
    Node* world = SceneGraph::Instance().CreateRoot("World");
    auto* cam = world->AddChild("Main")->AddComponent<Camera>();
    cam->fieldOfView = 60.0f;
    cam->depth = -1.0f;
    cam->background = {0, 0, 0, 1};
    cam->cullingMask = LayerBit(kLayerDefault);
    // An additive orange burst filling a unit sphere at (0, 0, 5).
    Node* burst = world->AddChild("Burst");
    burst->SetPosition({0, 0, 5});
    auto* ps = burst->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->rateOverTime = 0.0f;
    ps->startSpeed = 0.0f;
    ps->startSize = 0.3f;
    ps->startLifetime = 10.0f;
    ps->startColor = ColorRange({1.0f, 0.5f, 0.1f, 1.0f});
    ps->shape.kind = EmitShape::Kind::Sphere;
    ps->autoRandomSeed = false;
    ps->randomSeed = 3;
    ps->bursts = {{0.0f, 300.0f, 1, 0.0f}};
    ps->material = std::make_shared<Material>();
    ps->material->blend = Blend::Additive;
    ps->Play();
    ps->Simulate(0.1f);
    ASSERT_EQ(ps->ParticleCount(), 300);
    // A parked twin costs nothing.
    Node* parked = world->Adopt(burst->Clone());
    parked->Park();
    parked->GetComponent<ParticleSystem>()->Emit(50);
    // A cyan line across the view, two units down.
    auto* line = world->AddChild("Line")->AddComponent<LineRenderer>();
    line->positions = {{-3, -2, 5}, {0, -2, 5}, {3, -2, 5}};
    line->widthMultiplier = 0.2f;
    line->colorGradient = Gradient::Constant({0, 1, 1, 1});

    // Interface: a green ring of particles on the canvas, drawn with it.
    Node* ui = SceneGraph::Instance().CreateRoot("UI");
    Node* uiCam = ui->AddChild("UICamera");
    uiCam->SetLayer(kLayerUI);
    auto* c = uiCam->AddComponent<Camera>();
    c->projection = Camera::Projection::Orthographic;
    c->nearClip = -1000;
    c->farClip = 1000;
    c->clear = Camera::Clear::Depth;
    c->cullingMask = LayerBit(kLayerUI);
    Node* canvas = uiCam->AddChild("Canvas");
    canvas->SetLayer(kLayerUI);
    AttachRootCanvas(canvas);
    Node* ring = canvas->AddChild("BS_UIEffect_Bar_001");
    ring->SetLayer(kLayerUI);
    auto* rt = ring->AddComponent<RectTransform>();
    rt->SetSizeDelta(glm::vec2{10, 10});
    rt->SetAnchoredPosition({0, 500});
    auto* ring2d = ring->AddComponent<ParticleSystem>();
    ring2d->playOnAwake = false;
    ring2d->rateOverTime = 0.0f;
    ring2d->startSpeed = 0.0f;
    ring2d->startSize = 24.0f;  // canvas units
    ring2d->startLifetime = 10.0f;
    ring2d->startColor = ColorRange({0, 1, 0, 1});
    ring2d->shape.kind = EmitShape::Kind::Circle;
    ring2d->shape.radius = 60.0f;
    ring2d->shape.fromShell = true;
    ring2d->Emit(80);

    camera.Renderer().Render(SceneGraph::Instance());
    ImagePixels img;
    ASSERT_TRUE(camera.Renderer().ReadPixels(img));
    const RenderStats& s = camera.Renderer().Stats();
    EXPECT_EQ(s.particles, 300 + 80);
    EXPECT_EQ(s.strips, 1);
    EXPECT_EQ(s.drawCalls, 3);  // burst, line, ring: one batch each

    auto lit = [](int r, int, int) { return r > 100; };
    // The burst: a bright disc about 135 px across its radius around the centre, summed
    // brighter than any one particle where they overlap.
    EXPECT_GT(CountPixels(img, {120, 330, 240, 450}, lit), 9000);
    const uint8_t* centre = img.At(180, 390);
    EXPECT_GT(centre[1], 200);
    EXPECT_EQ(CountPixels(img, {0, 240, 30, 540}, lit), 0);
    // The line: a band about 27 px high at row 660.
    auto cyan = [](int r, int g, int b) { return r < 80 && g > 200 && b > 200; };
    EXPECT_GT(CountPixels(img, {10, 645, 350, 675}, cyan), 5000);
    EXPECT_EQ(CountPixels(img, {10, 600, 350, 630}, cyan), 0);
    // The ring: canvas (0, 500) is pixel (180, 140); radius 60 units = 30 px.
    auto green = [](int r, int g, int b) { return g > 150 && r < 80 && b < 80; };
    EXPECT_GT(CountPixels(img, {140, 100, 220, 180}, green), 800);
    EXPECT_EQ(CountPixels(img, {172, 132, 188, 148}, green), 0);  // a ring, not a disc
}

// Additive effects only add light, so those of one texture draw in one call whatever lies
// between them in depth; a see-through one in front still comes last.
TEST_F(FxPicture, AdditiveEffectsOfOneTextureShareACallWhateverTheirDepth) {
    Node* world = SceneGraph::Instance().CreateRoot("World");
    auto* cam = world->AddChild("Main")->AddComponent<Camera>();
    cam->depth = -1.0f;
    cam->cullingMask = LayerBit(kLayerDefault);
    auto burst = [&](float z, const char* texture, Blend blend) {
        Node* n = world->AddChild("Burst");
        n->SetPosition({0, 0, z});
        auto* ps = n->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->rateOverTime = 0.0f;
        ps->startSpeed = 0.0f;
        ps->startLifetime = 10.0f;
        ps->material = std::make_shared<Material>();
        ps->material->blend = blend;
        ps->material->texture = texture;
        ps->Emit(20);
    };
    burst(9.0f, "", Blend::Additive);
    burst(7.0f, "Textures/Track_003", Blend::Additive);
    burst(5.0f, "", Blend::Additive);
    burst(3.0f, "", Blend::Transparent);
    camera.Renderer().Render(SceneGraph::Instance());
    const RenderStats& s = camera.Renderer().Stats();
    EXPECT_EQ(s.particles, 80);
    EXPECT_EQ(s.drawCalls, 3);  // the soft dots, the textured burst, the see-through one
}

}  // namespace
