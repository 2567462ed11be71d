// A windowed frame that changes nothing allocates nothing: counted on the drawing thread, over
// a scene with every kind of thing the renderer draws and the frame-rate meter on top.

#include <gtest/gtest.h>

#include "frame/FPSMono.h"
#include "platform/assets/Atlas.h"
#include "platform/device/Device.h"
#include "platform/fx/LineRenderer.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/Mask.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"
#include "tests/support/Pictures.h"
#include "tests/support/alloc/AllocationCounter.h"

namespace {

using namespace platform;
using namespace testing_support;

// Adds a node of fixed size under the parent. The layer is set on each node here because the
// interface camera draws kLayerUI alone.
Node* Widget(Node* parent, glm::vec2 pos, glm::vec2 size) {
    Node* n = parent->AddChild("w");
    n->SetLayer(kLayerUI);
    auto* rt = n->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return n;
}

// Fills the shared scene graph with a world camera and an interface camera, each limited to its
// own layer, so no node is drawn by both. Clear comes first because the graph is a singleton that
// may still hold nodes from an earlier test.
void BuildScene() {
    SceneGraph& g = SceneGraph::Instance();
    g.Clear();
    Node* world = g.CreateRoot("World");
    auto* cam = world->AddChild("Main")->AddComponent<Camera>();
    cam->cullingMask = LayerBit(kLayerDefault);
    auto opaque = std::make_shared<Material>();
    auto glass = std::make_shared<Material>();
    glass->blend = Blend::Transparent;
    glass->color = {1, 1, 1, 0.5f};
    for (int i = 0; i < 60; ++i) {
        Node* b = world->AddChild("block");
        // Ten columns and six rows, spread over three depths: block 37 lies at x = 7 * 0.3 - 1.5 =
        // 0.6, y = 3 * 0.3 - 1 = -0.1 and z = 6 + 1 = 7.
        b->SetPosition({(i % 10) * 0.3f - 1.5f, static_cast<float>(i / 10) * 0.3f - 1.0f, 6.0f + (i % 3)});
        auto* r = b->AddComponent<MeshRenderer>();
        r->mesh.kind = (i % 2) ? PrimitiveKind::RoundedBox : PrimitiveKind::TriangularPrism;
        r->mesh.size = glm::vec3(0.2f);
        // One block in four is see-through, 15 of the 60. Their indices are even, so they are all
        // prisms, while the opaque blocks come in both shapes.
        r->material = i % 4 == 0 ? glass : opaque;
    }
    Node* burst = world->AddChild("Burst");
    burst->SetPosition({0, 0, 5});
    auto* ps = burst->AddComponent<fx::ParticleSystem>();
    // With no play on awake and a zero rate, Emit is the sole source of particles, and the long
    // lifetime keeps their number steady over the few frames of the test.
    ps->playOnAwake = false;
    ps->rateOverTime = 0.0f;
    ps->startSpeed = 0.0f;
    ps->startLifetime = 100.0f;
    ps->Emit(50);
    auto* line = world->AddChild("Line")->AddComponent<fx::LineRenderer>();
    line->positions = {{-1, -1, 5}, {0, -1, 5}, {1, -1, 5}};

    Node* uiCam = world->AddChild("UICamera");
    uiCam->SetLayer(kLayerUI);
    auto* c = uiCam->AddComponent<Camera>();
    c->projection = Camera::Projection::Orthographic;
    c->nearClip = -1000;
    c->farClip = 1000;
    // Clearing depth alone keeps the world's colours under the interface.
    c->clear = Camera::Clear::Depth;
    c->depth = 10;
    c->cullingMask = LayerBit(kLayerUI);
    Node* canvas = uiCam->AddChild("Canvas");
    canvas->SetLayer(kLayerUI);
    AttachRootCanvas(canvas);
    auto sprite = FindSprite("Common/btn_blue");  // none without generated content: plain quads
    for (int i = 0; i < 40; ++i) {
        // Four columns at -255, -85, 85 and 255 and ten rows from -300 to 240. At 160 x 50 the
        // widgets keep gaps of 10 both ways.
        Node* w = Widget(canvas, {(i % 4) * 170.0f - 255.0f, static_cast<float>(i / 4) * 60.0f - 300.0f},
                         {160, 50});
        auto* img = w->AddComponent<Image>();
        img->sprite = sprite;
        img->type = Image::Type::Sliced;
        w->AddComponent<Text>()->text = "Song " + std::to_string(i);
    }
    Node* ring = Widget(canvas, {0, 500}, {200, 200});
    auto* fill = ring->AddComponent<Image>();
    fill->type = Image::Type::Filled;
    fill->fillAmount = 0.6f;
    Node* mask = Widget(canvas, {0, -500}, {200, 200});
    mask->AddComponent<Image>();
    mask->AddComponent<Mask>();
    // Twice as wide and high as its mask, so the mask has something to clip.
    Widget(mask, {0, 0}, {400, 400})->AddComponent<Image>()->color = {1, 0, 0, 1};
    Node* popup = Widget(canvas, {0, 0}, {300, 300});
    auto* sorted = popup->AddComponent<Canvas>();
    // A nested canvas with a sorting order of its own, holding particles, so effects inside the
    // interface are covered too.
    sorted->overrideSorting = true;
    sorted->sortingOrder = 5;
    popup->AddComponent<Image>();
    auto* sparks = Widget(popup, {0, 0}, {10, 10})->AddComponent<fx::ParticleSystem>();
    sparks->playOnAwake = false;
    sparks->rateOverTime = 0.0f;
    sparks->startLifetime = 100.0f;
    sparks->startSize = 20.0f;
    sparks->Emit(20);
}

TEST(FrameAllocation, UnchangedWindowedFrameAllocatesNothing) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
    if (!HiddenGlWindow()) GTEST_SKIP() << "no GL window";
    SetScreen({360, 780});
    std::string error;
    auto renderer = Renderer::Create(&error);
    ASSERT_TRUE(renderer) << error;
    BuildScene();
    FPSMono meter;
    meter.m_FPS = 60.0f;
    // The meter's text is fetched inside the frame, so making it is counted along with the
    // drawing.
    auto frame = [&] {
        const ScreenSize screen = Screen();
        renderer->DrawScreenText(meter.Text(), {screen.width * 0.5f, 0.0f, 300.0f, 300.0f}, {1, 0, 0, 1},
                                 40.0f);
        renderer->Render(SceneGraph::Instance());
    };
    // The first frames upload meshes, glyphs and textures and grow the buffers.
    for (int i = 0; i < 3; ++i) frame();
    StartCountingAllocations();
    for (int i = 0; i < 10; ++i) frame();
    // Stop runs before the comparison, so whatever the assertion itself allocates is not counted.
    EXPECT_EQ(StopCountingAllocations(), 0);
    // A frame that drew nothing could also count zero, so these figures show that the scene was
    // really drawn. The burst's 50 particles and the 20 sparks make 70, and neither system alone
    // would pass 60. The one strip is the line.
    EXPECT_GT(renderer->Stats().drawCalls, 4);
    EXPECT_GT(renderer->Stats().particles, 60);
    EXPECT_EQ(renderer->Stats().strips, 1);

    // A meter whose figure changes makes its text again, and only then.
    const std::string* first = &meter.Text();
    EXPECT_EQ(*first, "FPS: 60");
    // 59.6 rounds to 60, the figure already shown, so the same string object must come back; 58.0
    // calls for new text.
    meter.m_FPS = 59.6f;
    EXPECT_EQ(&meter.Text(), first);
    meter.m_FPS = 58.0f;
    EXPECT_EQ(meter.Text(), "FPS: 58");
    SceneGraph::Instance().Clear();
}

}  // namespace
