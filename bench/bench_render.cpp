// Rendering figures: a frame of 300 blocks and 200 text widgets (CPU time and draw calls),
// shaping a 40-character line, and instantiating a 200-node screen template.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/assets/Atlas.h"
#include "platform/assets/Template.h"
#include "platform/backend/Backend.h"
#include "platform/device/Device.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLayout.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"

namespace {

using namespace platform;

// Rebuilds the shared scene graph from empty: a world of 300 blocks on the default layer, and a
// canvas of 200 widgets on the UI layer under a second camera. The two culling masks have no layer
// in common, so a node left on the wrong layer would be drawn by the wrong camera and shift the
// counts.
void BuildScene() {
    SceneGraph& g = SceneGraph::Instance();
    g.Clear();
    Node* world = g.CreateRoot("World");
    auto* cam = world->AddChild("Main")->AddComponent<Camera>();
    cam->fieldOfView = 90;
    cam->cullingMask = LayerBit(kLayerDefault);
    // Four materials shared by 75 blocks each. The colours step evenly: red runs from 0.3 to 0.9
    // while blue falls from 1.0 to 0.4.
    std::shared_ptr<Material> mats[4];
    for (int m = 0; m < 4; ++m) {
        mats[m] = std::make_shared<Material>();
        mats[m]->color = {0.3f + 0.2f * m, 0.5f, 1.0f - 0.2f * m, 1};
    }
    for (int i = 0; i < 300; ++i) {
        Node* b = world->AddChild("block");
        // Three layers of 20 columns by 5 rows. The integer divisions must come before the
        // scaling: block 299 gets column 19, row 14 % 5 = 4 and layer 2, so it lands at (1.8, 0.6,
        // 7.0). Columns are 0.2 apart and blocks 0.4 wide, so neighbours overlap.
        b->SetPosition({(i % 20) * 0.2f - 2.0f, ((i / 20) % 5) * 0.4f - 1.0f, 6.0f + (i / 100) * 0.5f});
        auto* r = b->AddComponent<MeshRenderer>();
        // Each third block is a prism, giving 100 prisms and 200 rounded boxes.
        r->mesh.kind = (i % 3) ? PrimitiveKind::RoundedBox : PrimitiveKind::TriangularPrism;
        r->mesh.size = glm::vec3(0.4f);
        r->mesh.radius = 0.06f;
        r->mesh.rings = 3;  // corner steps: plenty at block size
        r->material = mats[i % 4];
    }
    Node* uiCam = world->AddChild("UICamera");
    uiCam->SetLayer(kLayerUI);
    auto* c = uiCam->AddComponent<Camera>();
    c->projection = Camera::Projection::Orthographic;
    c->nearClip = -1000;
    c->farClip = 1000;
    // Clears depth but not colour, so this camera does not wipe the world's picture.
    c->clear = Camera::Clear::Depth;
    c->depth = 10;
    c->cullingMask = LayerBit(kLayerUI);
    Node* canvas = uiCam->AddChild("Canvas");
    canvas->SetLayer(kLayerUI);
    AttachRootCanvas(canvas);
    auto sprite = FindSprite("Common/btn_blue");
    for (int i = 0; i < 200; ++i) {
        Node* w = canvas->AddChild("row");
        w->SetLayer(kLayerUI);
        auto* rt = w->AddComponent<RectTransform>();
        rt->SetSizeDelta(glm::vec2{160, 28});
        // Four columns centred on zero at x = -255, -85, 85 and 255, and 50 rows from y = -740 up
        // to 730. At 160 by 28 the widgets keep gaps of 10 and 2, so none overlap.
        rt->SetAnchoredPosition({(i % 4) * 170.0f - 255.0f, (i / 4) * 30.0f - 740.0f});
        auto* img = w->AddComponent<Image>();
        img->sprite = sprite;
        img->type = Image::Type::Sliced;
        auto* t = w->AddComponent<Text>();
        // The index makes each string different, so no two widgets hold the same text.
        t->text = "Song " + std::to_string(i) + " ★";
        t->fontSize = 20;
    }
}

// The whole frame as the player gets it: drawing, the swap, and the GPU (llvmpipe's
// threads on the desktop) done with it. Process CPU time counts the driver's threads too.
void BM_RenderFrame300Blocks200Widgets(benchmark::State& state) {
    // One window for every repetition: a window made again may be given another size.
    static std::unique_ptr<Backend> backend;
    // Declared after the backend, so it is destroyed before it at exit.
    static std::unique_ptr<Renderer> renderer;
    // Kept between calls along with the backend: after a failed start the backend is already set,
    // so later repetitions don't try again but skip with this same message.
    static std::string error;
    if (!backend) {
        backend = CreateSdlBackend();
        BackendConfig config;
        config.width = 720;
        config.height = 1560;
        config.visible = false;
        config.vsync = false;  // the swap must not wait for the display
        if (!backend->Init(config, &error)) error = "no display: " + error;
        if (error.empty()) renderer = Renderer::Create(&error);
    }
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    BuildScene();
    const ScreenSize screen = Screen();  // the window's drawable, as the game draws it
    auto frame = [&] {
        renderer->Render(SceneGraph::Instance());
        backend->Present();
        renderer->Finish();
    };
    frame();  // the first frame uploads meshes, glyphs and atlases
    for (auto _ : state) frame();
    // Draw calls and triangles are read after the loop, from the renderer's stats as the last
    // frame left them.
    state.counters["drawCalls"] = renderer->Stats().drawCalls;
    state.counters["triangles"] = renderer->Stats().triangles;
    state.counters["width"] = screen.width;
    state.counters["height"] = screen.height;
    SceneGraph::Instance().Clear();
}
// Wall time decides how many iterations run, so waiting on the GPU counts towards the measurement.
BENCHMARK(BM_RenderFrame300Blocks200Widgets)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_ShapeLine40Characters(benchmark::State& state) {
    // Lives outside the loop, so its storage can be reused from one iteration to the next.
    std::vector<ShapedGlyph> glyphs;
    const std::string line = "Play the next song and beat your best!!";  // 40 characters
    for (auto _ : state) {
        benchmark::DoNotOptimize(ShapeLine(line, 40.0f, glyphs));
    }
    state.counters["glyphs"] = static_cast<double>(glyphs.size());
}
BENCHMARK(BM_ShapeLine40Characters)->Unit(benchmark::kMicrosecond);

// Arabic runs right to left and its letters change form as they join, a harder case than the Latin
// line above. This times LayoutText with a centred style in a 400 by 120 box.
void BM_LayoutArabicLabel(benchmark::State& state) {
    TextStyle style;
    style.fontSize = 40;
    style.alignment = TextAnchor::MiddleCenter;
    for (auto _ : state) benchmark::DoNotOptimize(LayoutText("العب الأغنية التالية الآن", style, {400, 120}));
}
BENCHMARK(BM_LayoutArabicLabel)->Unit(benchmark::kMicrosecond);

std::shared_ptr<Template> ScreenTemplate() {
    // A 200-node screen: 40 rows of a background, icon, name, price and button.
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < 40; ++i) {
        // In these nested braces, a list made up solely of pairs led by a string becomes a JSON
        // object, and other lists become arrays. Dropping or adding a brace level can therefore
        // silently change the document's shape.
        nlohmann::json row = {
            {"name", "row" + std::to_string(i)},
            {"rect", {{"anchoredPosition", {0, -i * 120}}, {"size", {680, 110}}}},
            {"components", {{{"type", "image"}, {"sprite", "Common/panel"}, {"imageType", "sliced"}}}}};
        row["children"] = {
            {{"name", "icon"},
             {"rect", {{"size", {90, 90}}}},
             {"components", {{{"type", "image"}, {"sprite", "Common/coin"}}}}},
            {{"name", "name"},
             {"rect", {{"size", {300, 50}}}},
             {"components", {{{"type", "text"}, {"text", "Song"}}}}},
            {{"name", "price"},
             {"rect", {{"size", {100, 50}}}},
             {"components", {{{"type", "text"}, {"text", "200"}}}}},
            {{"name", "PlayBtn"},
             {"rect", {{"size", {120, 60}}}},
             {"components", {{{"type", "image"}, {"sprite", "Common/btn_green"}}, {{"type", "button"}}}}}};
        rows.push_back(row);
    }
    // Each row has four children, so 40 rows make 200 nodes, with this root on top.
    nlohmann::json root = {{"name", "SongView"}, {"rect", {{"stretch", true}}}, {"children", rows}};
    return ParseTemplate(root.dump(), "bench/SongView", nullptr);
}

void BM_InstantiateTemplate200Nodes(benchmark::State& state) {
    // Parsed once before the loop, so the JSON work stays out of the figure.
    auto t = ScreenTemplate();
    auto parent = Node::Create("Canvas");
    AttachRootCanvas(parent.get());
    for (auto _ : state) {
        Node* n = t->Instantiate(parent.get());
        benchmark::DoNotOptimize(n);
        // Destroying the copy falls inside the timed loop, so the figure covers this call as well
        // as the instantiation.
        n->Destroy();
    }
}
BENCHMARK(BM_InstantiateTemplate200Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace
