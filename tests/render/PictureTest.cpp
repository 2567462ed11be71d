// Pictures drawn for real (GL under Xvfb): checked by content in regions, not byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/assets/Atlas.h"
#include "platform/assets/ImageFile.h"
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
#include "platform/uikit/Text.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace platform;
using namespace testing_support;

// All three channels must be bright, which leaves out coloured fills and the darker blended pixels
// at the edges of letters.
bool White(int r, int g, int b) { return r > 215 && g > 215 && b > 215; }

// Runs the preview tool as a separate process on a showcase template, then reads back the PNG it
// wrote. Positions are worked out from the authored layout, so the sizes asserted first are a
// precondition for every region below.
TEST(Picture, PreviewShowsEveryPrimitiveAndPlayInEveryLanguage) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
    testing_support::TempDir dir;
    std::filesystem::path out = dir.Path() / "showcase.png";
    std::string cmd = std::string(CADENCE_BINARY_DIR) +
                      "/tools/preview/cadence-preview Prefabs/Test/Showcase --assets " + CADENCE_TEST_DATA +
                      "/render --size 720x1560 --out " + out.string();
    ASSERT_EQ(RunWithoutLeakCheck(cmd), 0) << cmd;
    auto img = ReadPng(out);
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width, 720);
    ASSERT_EQ(img->height, 1560);
    // The primitives: cell centres as authored (canvas units = pixels at this size).
    struct Prim {
        // The position is an offset from the canvas centre with y pointing up, and the colour is
        // in 0 to 255 to match the pixels it is compared with.
        const char* name;
        int x, y;
        glm::vec3 color;
    };
    const Prim prims[] = {
        {"box", -270, 560, {0xe8, 0x4a, 0x4a}},           {"roundedBox", -90, 560, {0xf2, 0x9b, 0x30}},
        {"triangularPrism", 90, 560, {0xf2, 0xd9, 0x30}}, {"squarePrism", 270, 560, {0x7b, 0xd6, 0x4a}},
        {"cylinder", -270, 380, {0x3b, 0xc6, 0xb5}},      {"cone", -90, 380, {0x3a, 0x86, 0xf0}},
        {"sphere", 90, 380, {0x8a, 0x5c, 0xf0}},          {"torus", 270, 380, {0xe2, 0x4a, 0xd1}},
        {"quad", -270, 200, {0xff, 0xff, 0xff}},          {"extrude", -90, 200, {0xff, 0xd2, 0x3c}}};
    for (const auto& p : prims) {
        SCOPED_TRACE(p.name);
        // Pixel rows grow downwards, so y is subtracted from the centre: the box at (-270, 560) is
        // looked for around pixel (90, 220).
        int cx = 360 + p.x, cy = 780 - p.y;
        glm::vec3 sum(0.0f);
        // The window is 150 pixels a side while cells are 180 apart, so neighbouring windows do
        // not overlap.
        int n = CountPixels(*img, {cx - 75, cy - 75, cx + 75, cy + 75}, [&](int r, int g, int b) {
            // A pixel is ink when its channel differences from (23, 26, 41) add up to more than
            // 60. For example (40, 40, 60) gives 17 + 14 + 19 = 50 and is not counted, while a lit
            // shape is.
            bool ink = std::abs(r - 23) + std::abs(g - 26) + std::abs(b - 41) > 60;
            if (ink) sum += glm::vec3(r, g, b);
            return ink;
        });
        EXPECT_GT(n, 1200);
        // With no ink the sum is a zero vector, which cannot be normalized; the count above has
        // already reported the failure.
        if (n > 0) {
            // Shading darkens, it does not change the hue.
            float cosine = glm::dot(glm::normalize(sum), glm::normalize(p.color));
            EXPECT_GT(cosine, 0.97f);
        }
    }
    // Every language's button carries white text in its middle.
    for (int i = 0; i < 21; ++i) {
        // Three columns 240 apart and seven rows 105 apart, going down. Cell 0 is centred on pixel
        // (120, 810) and cell 20 on (600, 1440).
        int cx = 360 + (-240 + (i % 3) * 240), cy = 780 - (-30 - (i / 3) * 105);
        int ink = CountPixels(*img, {cx - 105, cy - 25, cx + 105, cy + 40}, White);
        EXPECT_GT(ink, 250) << "language cell " << i;
    }
    // Arabic (cell 18) is joined: "العب" draws as the alef, one joined stroke for the other
    // three letters, and the dot of the beh; unjoined it would be five pieces.
    int cx = 360 + (-240 + (18 % 3) * 240), cy = 780 - (-30 - (18 / 3) * 105);
    // The same window as in the loop above, for column 0 and row 6. The count below stays inside
    // it, so white pixels of other cells cannot add pieces.
    Region cell{cx - 105, cy - 25, cx + 105, cy + 40};
    // One mark for each pixel of the image, stored row by row, so the index is y * width + x.
    std::vector<int> seen(static_cast<size_t>(img->width) * img->height, 0);
    int pieces = 0;
    // Counts connected white areas. The scan looks for a white pixel that no earlier area has
    // claimed, counts it as a new piece, and then claims everything connected to it before moving
    // on.
    for (int y = cell.y0; y < cell.y1; ++y) {
        for (int x = cell.x0; x < cell.x1; ++x) {
            const uint8_t* p = img->At(x, y);
            if (!White(p[0], p[1], p[2]) || seen[static_cast<size_t>(y) * img->width + x]) continue;
            ++pieces;
            std::vector<std::pair<int, int>> stack{{x, y}};
            // Pixels are marked when they are pushed, not when they are popped; otherwise several
            // neighbours could push the same one.
            seen[static_cast<size_t>(y) * img->width + x] = 1;
            while (!stack.empty()) {
                auto [px, py] = stack.back();
                stack.pop_back();
                // All eight neighbours count, so strokes that touch only at a corner stay one
                // piece. The centre is visited too, but it is already marked.
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = px + dx, ny = py + dy;
                        // This test must come before the index and the pixel are read, as it keeps
                        // both inside the cell.
                        if (nx < cell.x0 || nx >= cell.x1 || ny < cell.y0 || ny >= cell.y1) continue;
                        size_t k = static_cast<size_t>(ny) * img->width + nx;
                        const uint8_t* q = img->At(nx, ny);
                        if (seen[k] || !White(q[0], q[1], q[2])) continue;
                        seen[k] = 1;
                        stack.emplace_back(nx, ny);
                    }
                }
            }
        }
    }
    // Three pieces is the count worked out above. Two is also accepted, for strokes that touch
    // when drawn, while unjoined letters with their five pieces fail.
    EXPECT_GE(pieces, 2);
    EXPECT_LE(pieces, 3);
}

// Runs the game itself twice, with and without the switch, and looks for red where the meter
// belongs. Both runs write the same picture path, so each picture is read before the next run
// replaces it.
TEST(Picture, BootedGameShowsTheFrameRateInRedAtTheTopRightOnlyWhenAsked) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
    testing_support::TempDir dir;
    for (const bool fps : {true, false}) {
        SCOPED_TRACE(fps ? "--fps" : "no --fps");
        std::filesystem::path out = dir.Path() / "boot.png";
        std::string cmd = std::string(CADENCE_BINARY_DIR) + "/cadence --frames 20 --screenshot " +
                          out.string() + (fps ? " --fps" : "") + " --data-dir " +
                          (dir.Path() / "data").string() + " > /dev/null 2>&1";
        ASSERT_EQ(RunWithoutLeakCheck(cmd), 0) << cmd;
        auto img = ReadPng(out);
        ASSERT_TRUE(img);
        // A strict red: strong in one channel and nearly absent in the other two, so orange, pink
        // and white do not match.
        auto red = [](int r, int g, int b) { return r > 180 && g < 60 && b < 60; };
        int w = img->width, h = img->height;
        if (fps) {
            EXPECT_GT(CountPixels(*img, {w / 2, 0, w / 2 + 300, 60}, red), 150);
        } else {
            // A few stray red pixels are tolerated without the meter, far fewer than the more than
            // 150 its text must produce.
            EXPECT_LT(CountPixels(*img, {w / 2, 0, w / 2 + 300, 60}, red), 20);
        }
        // The text starts at the middle of the screen, so the left half must hold no red at its
        // full height in either run. The region stops two pixels short of the middle.
        EXPECT_EQ(CountPixels(*img, {0, 0, w / 2 - 2, h}, red), 0);
    }

    // A picture that cannot be written is a failed run, not a quiet success.
    std::string bad = std::string(CADENCE_BINARY_DIR) + "/cadence --frames 2 --screenshot " +
                      (dir.Path() / "no" / "such" / "folder.png").string() + " --data-dir " +
                      (dir.Path() / "data").string() + " > /dev/null 2>&1";
    // The parent folders do not exist inside the temporary directory, so the screenshot has
    // nowhere to go and the exit code has to say so.
    EXPECT_NE(RunWithoutLeakCheck(bad), 0) << bad;
}

// In-process drawing on a hidden window.
class GlScene : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!HaveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
        if (!HiddenGlWindow()) GTEST_SKIP() << "no GL window";
        std::string error;
        SetScreen({360, 780});
        renderer = Renderer::Create(&error);
        ASSERT_TRUE(renderer) << error;
        SceneGraph::Instance().Clear();
        Node* root = SceneGraph::Instance().CreateRoot("Stage");
        Node* cam = root->AddChild("UICamera");
        cam->SetLayer(kLayerUI);
        auto* c = cam->AddComponent<Camera>();
        c->projection = Camera::Projection::Orthographic;
        c->nearClip = -1000;
        c->farClip = 1000;
        c->background = {0, 0, 0, 1};
        c->cullingMask = LayerBit(kLayerUI);
        canvas = cam->AddChild("Canvas");
        canvas->SetLayer(kLayerUI);
        AttachRootCanvas(canvas);
    }
    void TearDown() override {
        SceneGraph::Instance().Clear();
        renderer.reset();
    }
    Node* Widget(Node* parent, const char* name, glm::vec2 pos, glm::vec2 size) {
        Node* n = parent->AddChild(name);
        n->SetLayer(kLayerUI);
        auto* rt = n->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return n;
    }
    ImagePixels Draw() {
        renderer->Render(SceneGraph::Instance());
        ImagePixels img;
        EXPECT_TRUE(renderer->ReadPixels(img));
        return img;
    }
    std::unique_ptr<Renderer> renderer;
    Node* canvas = nullptr;
};

TEST_F(GlScene, RadialFillCoversItsShareAndMasksClip) {
    // A 400 x 400 white square filled a quarter clockwise from the top: the upper-right
    // quadrant only (canvas 720 x 1560 drawn at half size).
    Node* fill = Widget(canvas, "fill", {0, 300}, {400, 400});
    auto* img = fill->AddComponent<Image>();
    // Origin 2 starts the sweep at the top, and 0.25 of a full turn is 90 degrees. The fill method
    // and direction are not set, so the test relies on the component's defaults.
    img->type = Image::Type::Filled;
    img->fillOrigin = 2;
    img->fillAmount = 0.25f;
    // A masked child far larger than its 200 x 200 mask.
    Node* mask = Widget(canvas, "mask", {0, -300}, {200, 200});
    mask->AddComponent<Image>()->color = {0, 0, 1, 1};
    // The blue image gives the mask its shape but must not be drawn itself, which is why no blue
    // may appear below.
    mask->AddComponent<Mask>()->showMaskGraphic = false;
    Node* big = Widget(mask, "big", {0, 0}, {600, 600});
    big->AddComponent<Image>()->color = {1, 0, 0, 1};
    ImagePixels px = Draw();
    // Fill centre at canvas (0, 300) → pixels (180, 240); 100 px a side at half scale.
    auto white = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
    // The regions keep two pixels clear of the shape's edges and axes. This one holds 96 * 96 =
    // 9216 pixels, so a few may miss the threshold.
    EXPECT_GT(CountPixels(px, {182, 142, 278, 238}, white), 8500);  // upper right: full
    EXPECT_EQ(CountPixels(px, {82, 142, 178, 238}, white), 0);      // upper left
    EXPECT_EQ(CountPixels(px, {82, 242, 278, 338}, white), 0);      // lower half
    auto red = [](int r, int g, int b) { return r > 200 && g < 50 && b < 50; };
    auto blue = [](int r, int g, int b) { return b > 200 && r < 50; };
    // Mask at canvas (0, -300) → pixels (180, 540), 50 px each way.
    EXPECT_GT(CountPixels(px, {132, 492, 228, 588}, red), 9000);
    EXPECT_EQ(CountPixels(px, {0, 400, 360, 780}, blue), 0);
    // Unclipped, the 600-unit child would be 300 pixels wide and start at x = 30. The mask's left
    // edge is at x = 130, so red left of 125 means that clipping failed.
    EXPECT_EQ(CountPixels(px, {0, 400, 125, 780}, red), 0);
}

// Guards the batching of draws. Many objects share few meshes, materials and sprites, so the
// number of draw calls should follow the distinct combinations and not the object count.
TEST_F(GlScene, ThreeHundredBlocksAndTwoHundredWidgetsTakeAFewDozenDrawCalls) {
    Node* world = SceneGraph::Instance().CreateRoot("World");
    Node* camNode = world->AddChild("Main");
    auto* cam = camNode->AddComponent<Camera>();
    cam->fieldOfView = 90;
    cam->depth = -1;
    cam->cullingMask = LayerBit(kLayerDefault);
    std::shared_ptr<Material> mats[3];
    for (int m = 0; m < 3; ++m) {
        // One Material object for each of red, green and blue, shared by 100 blocks apiece. Giving
        // every block its own material would undo the sharing this test measures.
        mats[m] = std::make_shared<Material>();
        mats[m]->color = {m == 0, m == 1, m == 2, 1};
    }
    for (int i = 0; i < 300; ++i) {
        Node* b = world->AddChild("block");
        // Twenty columns, five rows and three layers of 100. Block 250 is in column 10, row 12 % 5
        // = 2 and layer 2, so it lands at (0, -0.2, 7).
        b->SetPosition({(i % 20) * 0.2f - 2.0f, ((i / 20) % 5) * 0.4f - 1.0f, 6.0f + (i / 100) * 0.5f});
        auto* r = b->AddComponent<MeshRenderer>();
        // The shape alternates by two and the material by three, so all six pairings occur, 50
        // times each.
        r->mesh.kind = (i % 2) ? PrimitiveKind::Box : PrimitiveKind::RoundedBox;
        r->mesh.size = glm::vec3(0.4f);
        r->material = mats[i % 3];
    }
    auto sprite = FindSprite("Common/btn_green");
    ASSERT_NE(sprite, nullptr);
    for (int i = 0; i < 200; ++i) {
        // Fifty rows 30 apart, from y = -740 to 730, which keeps them all inside the canvas height
        // of 1560.
        Node* w = Widget(canvas, "row", {(i % 4) * 170.0f - 255.0f, (i / 4) * 30.0f - 740.0f}, {160, 28});
        auto* img = w->AddComponent<Image>();
        img->sprite = sprite;
        img->type = Image::Type::Sliced;
        // The label is a node of its own, so each row adds two graphics, an image and a text: 200
        // * 2 = 400.
        Node* label = Widget(w, "Text", {0, 0}, {160, 28});
        auto* t = label->AddComponent<Text>();
        t->text = "Song " + std::to_string(i);
        t->fontSize = 20;
    }
    // A parked block and a hidden screen cost nothing.
    Node* parked = world->AddChild("parked");
    parked->Park();
    parked->AddComponent<MeshRenderer>()->material = mats[0];
    Node* hidden = Widget(canvas, "HiddenScreen", {0, 0}, {720, 1560});
    // This layer is not in the interface camera's mask, so the full-screen image must not show up
    // in the graphics count.
    hidden->SetLayer(kLayerHideUI);
    hidden->AddComponent<Image>();
    Draw();
    const RenderStats& s = renderer->Stats();
    // Exact counts prove that the parked block and the hidden screen were left out; either one
    // would raise its figure by one.
    EXPECT_EQ(s.meshRenderers, 300);
    EXPECT_EQ(s.graphics, 400);
    EXPECT_LE(s.drawCalls, 36) << s.drawCalls;
    EXPECT_GE(s.drawCalls, 7);  // two meshes x three materials, then the interface
}

// Rows of blocks as a run shows them: a lit body, an additive glow behind it and an additive
// mark under it, with a see-through panel across the middle rows. Drawn with the shared
// materials they batch; drawn with one material each, queued back to front, every glow and
// mark is a call of its own, in the order a one-by-one renderer would take. The two pictures
// must be the same.
TEST_F(GlScene, AdditiveGlowsBatchWhateverTheirDepthAndLookAsDrawnOneByOne) {
    canvas->Parent()->GetComponent<Camera>()->clear = Camera::Clear::Nothing;
    Node* world = SceneGraph::Instance().CreateRoot("World");
    Node* eye = world->AddChild("Main");
    eye->SetPosition({0.0f, 1.5f, 0.0f});
    eye->SetEulerAngles({12, 0, 0});
    auto* cam = eye->AddComponent<Camera>();
    cam->fieldOfView = 60;
    cam->depth = -1;
    cam->cullingMask = LayerBit(kLayerDefault);
    auto material = [](glm::vec4 color, Blend blend, Shading shading) {
        auto m = std::make_shared<Material>();
        m->color = color;
        m->blend = blend;
        m->shading = shading;
        return m;
    };
    auto body = material({0.2f, 0.5f, 0.9f, 1.0f}, Blend::Opaque, Shading::Lit);
    auto glow = material({0.3f, 0.9f, 0.5f, 0.3f}, Blend::Additive, Shading::Unlit);
    auto mark = material({0.9f, 0.6f, 0.3f, 0.35f}, Blend::Additive, Shading::Unlit);
    auto panel = material({0.8f, 0.1f, 0.4f, 0.5f}, Blend::Transparent, Shading::Unlit);
    std::vector<MeshRenderer*> blended;
    auto add = [&](const char* name, glm::vec3 at, PrimitiveSpec mesh, std::shared_ptr<Material> m) {
        Node* n = world->AddChild(name);
        n->SetPosition(at);
        auto* r = n->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->material = std::move(m);
        if (r->material->blend != Blend::Opaque) blended.push_back(r);
        return n;
    };
    PrimitiveSpec box;
    box.kind = PrimitiveKind::Box;
    box.size = glm::vec3(0.4f);
    PrimitiveSpec disc;
    disc.kind = PrimitiveKind::Cylinder;
    disc.radius = 0.4f;
    disc.height = 0.01f;
    for (int i = 0; i < 24; ++i) {
        const glm::vec3 at{(i % 4) * 0.7f - 1.05f, -0.3f, 5.0f + static_cast<float>(i / 4) * 1.6f};
        add("block", at, box, body);
        // The glows overlap their neighbours' and the marks of the rows behind.
        add("glow", at + glm::vec3(0.0f, 0.1f, 0.3f), disc, glow)->SetEulerAngles({90, 0, 0});
        add("mark", at + glm::vec3(0.0f, -0.35f, 0.0f), disc, mark)->SetLocalScale({1.2f, 1.0f, 1.8f});
    }
    PrimitiveSpec sheet = box;
    sheet.size = {3.0f, 1.2f, 0.01f};
    add("panel", {0.0f, -0.2f, 9.2f}, sheet, panel);

    const ImagePixels batched = Draw();
    const RenderStats stats = renderer->Stats();
    // Bodies; glows and marks behind the panel; the panel; glows and marks before it.
    EXPECT_EQ(stats.meshRenderers, 73);
    EXPECT_LE(stats.drawCalls, 6) << stats.drawCalls;

    // The same scene, each see-through surface on a material of its own whose queue is its
    // place from the back, and no two in a row of one look (a texture offset on no texture).
    const glm::mat4 view = cam->View();
    std::sort(blended.begin(), blended.end(), [&](const MeshRenderer* a, const MeshRenderer* b) {
        return (view * a->GetNode()->LocalToWorld()[3]).z > (view * b->GetNode()->LocalToWorld()[3]).z;
    });
    for (size_t i = 0; i < blended.size(); ++i) {
        auto own = std::make_shared<Material>(*blended[i]->material);
        own->renderQueue = static_cast<int>(i);
        own->mainTextureOffset = {static_cast<float>(i % 2), 0.0f};
        blended[i]->material = own;
    }
    const ImagePixels oneByOne = Draw();
    EXPECT_GE(renderer->Stats().drawCalls, 49);
    ASSERT_EQ(batched.rgba.size(), oneByOne.rgba.size());
    int differing = 0, most = 0;
    for (size_t i = 0; i < batched.rgba.size(); ++i) {
        const int d = std::abs(static_cast<int>(batched.rgba[i]) - static_cast<int>(oneByOne.rgba[i]));
        differing += d > 0;
        most = std::max(most, d);
    }
    EXPECT_LE(most, 1) << differing << " channels differ";
    // The glows are on the picture: a good share of it is green-lit.
    auto lit = [](int r, int g, int b) { return g > 90 && g > r && g > b; };
    EXPECT_GT(CountPixels(batched, {0, 0, batched.width, batched.height}, lit),
              batched.width * batched.height / 50);
}

}  // namespace
