// The frame is drawn straight into the window's back buffer (no offscreen copy), with one
// clear unless a camera really needs its own.

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/device/Device.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/Mask.h"
#include "platform/uikit/RectTransform.h"
#include "tests/support/Pictures.h"

namespace {

using namespace platform;
using namespace testing_support;

constexpr int kWidth = 360;
constexpr int kHeight = 780;

struct Rgb {
    int r, g, b;
};

// One pixel of the window's back buffer, read without the renderer (origin top-left).
Rgb WindowPixel(int x, int y) {
    uint8_t px[4] = {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return {px[0], px[1], px[2]};
}

bool Near(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 40; }

class WindowFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!HaveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
        if (!HiddenGlWindow()) GTEST_SKIP() << "no GL window";
        SetScreen({kWidth, kHeight});
        std::string error;
        renderer = Renderer::Create(&error);
        ASSERT_TRUE(renderer) << error;
        SceneGraph::Instance().Clear();
        world = SceneGraph::Instance().CreateRoot("World");
    }
    void TearDown() override {
        SceneGraph::Instance().Clear();
        renderer.reset();
    }
    // A perspective camera at the origin looking along +z.
    Camera* WorldCamera(float depth, Camera::Clear clear, glm::vec4 background, int layer) {
        auto* cam = world->AddChild("Camera")->AddComponent<Camera>();
        cam->depth = depth;
        cam->clear = clear;
        cam->background = background;
        cam->cullingMask = LayerBit(layer);
        return cam;
    }
    void Box(glm::vec3 at, float size, glm::vec4 color, int layer) {
        Node* n = world->AddChild("Box");
        n->SetLayer(layer);
        n->SetPosition(at);
        auto* r = n->AddComponent<MeshRenderer>();
        r->mesh.size = glm::vec3(size);
        r->material = std::make_shared<Material>();
        r->material->shading = Shading::Unlit;
        r->material->color = color;
    }
    // The game's interface camera: clears depth only, draws one canvas.
    Node* InterfaceCanvas() {
        Node* camNode = world->AddChild("UICamera");
        camNode->SetLayer(kLayerUI);
        auto* c = camNode->AddComponent<Camera>();
        c->projection = Camera::Projection::Orthographic;
        c->nearClip = -1000;
        c->farClip = 1000;
        c->depth = 10;
        c->clear = Camera::Clear::Depth;
        c->cullingMask = LayerBit(kLayerUI);
        Node* canvas = camNode->AddChild("Canvas");
        canvas->SetLayer(kLayerUI);
        AttachRootCanvas(canvas);
        return canvas;
    }
    Node* Widget(Node* parent, glm::vec2 pos, glm::vec2 size, glm::vec4 color) {
        Node* n = parent->AddChild("w");
        n->SetLayer(kLayerUI);
        auto* rt = n->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        n->AddComponent<Image>()->color = color;
        return n;
    }
    std::unique_ptr<Renderer> renderer;
    Node* world = nullptr;
};

TEST_F(WindowFrame, GameFrameLandsInTheWindowWithOneClear) {
    // A run's frame: the world camera clears to blue and draws a red box; the interface camera
    // clears depth only and draws a masked widget. Nothing is copied: the window has it all.
    WorldCamera(0, Camera::Clear::Color, {0, 0, 1, 1}, kLayerDefault);
    Box({0, 0, 5}, 1, {1, 0, 0, 1}, kLayerDefault);
    Node* canvas = InterfaceCanvas();
    Node* mask = Widget(canvas, {0, -500}, {200, 200}, {1, 1, 1, 1});
    mask->AddComponent<Mask>()->showMaskGraphic = false;
    Widget(mask, {0, 0}, {600, 600}, {0, 1, 0, 1});
    renderer->Render(SceneGraph::Instance());
    EXPECT_EQ(renderer->Stats().clears, 1);
    EXPECT_TRUE(Near(WindowPixel(180, 390), {255, 0, 0})) << "the box";
    EXPECT_TRUE(Near(WindowPixel(20, 20), {0, 0, 255})) << "the background";
    // Canvas (0, -500) is 250 px below the centre at half scale; the mask is 100 px wide.
    EXPECT_TRUE(Near(WindowPixel(180, 640), {0, 255, 0})) << "inside the mask";
    EXPECT_TRUE(Near(WindowPixel(180 - 70, 640), {0, 0, 255})) << "clipped by the mask";
    // A second frame: the mask left no stencil behind that would clip it differently.
    renderer->Render(SceneGraph::Instance());
    EXPECT_TRUE(Near(WindowPixel(180, 640), {0, 255, 0}));
    EXPECT_TRUE(Near(WindowPixel(180 - 70, 640), {0, 0, 255}));
    // Screenshots read the same frame back.
    ImagePixels img;
    ASSERT_TRUE(renderer->ReadPixels(img));
    ASSERT_EQ(img.width, kWidth);
    const uint8_t* p = img.At(180, 390);
    EXPECT_TRUE(Near({p[0], p[1], p[2]}, {255, 0, 0}));
}

TEST_F(WindowFrame, CamerasClearOnlyWhatTheyNeed) {
    struct Case {
        const char* name;
        Camera::Clear secondClear;
        glm::vec4 secondViewport;
        int clears;
        Rgb centre;  // the second camera's red box sits behind the first camera's green box
        Rgb left;    // the left edge: the first camera's blue, or the second's grey
    };
    const Case cases[] = {
        // Depth left by the first camera must go, or the red box would fail the depth test.
        {"depth clear over meshes", Camera::Clear::Depth, {0, 0, 1, 1}, 2, {255, 0, 0}, {0, 0, 255}},
        {"nothing cleared", Camera::Clear::Nothing, {0, 0, 1, 1}, 1, {0, 255, 0}, {0, 0, 255}},
        // A colour clear of the right half keeps the left half of the first camera.
        {"colour clear of a half", Camera::Clear::Color, {0.5f, 0, 0.5f, 1}, 2, {255, 0, 0}, {0, 0, 255}},
        {"colour clear of all", Camera::Clear::Color, {0, 0, 1, 1}, 2, {255, 0, 0}, {128, 128, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneGraph::Instance().Clear();
        world = SceneGraph::Instance().CreateRoot("World");
        WorldCamera(0, Camera::Clear::Color, {0, 0, 1, 1}, kLayerDefault);
        Box({0, 0, 4}, 1, {0, 1, 0, 1}, kLayerDefault);
        Camera* second = WorldCamera(1, c.secondClear, {0.5f, 0.5f, 0.5f, 1}, kLayerTerrain);
        second->viewport = c.secondViewport;
        // Big enough to cover the middle of the second camera's viewport, whichever it is.
        Box({0, 0, 8}, 4, {1, 0, 0, 1}, kLayerTerrain);
        renderer->Render(SceneGraph::Instance());
        EXPECT_EQ(renderer->Stats().clears, c.clears);
        EXPECT_TRUE(Near(WindowPixel(c.secondViewport.x > 0.0f ? 270 : 180, 390), c.centre));
        EXPECT_TRUE(Near(WindowPixel(5, 100), c.left));
    }
}

}  // namespace
