// Interface hot paths: a recycling list scrolled frame by frame, and the touch hit test.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/device/Device.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/GraphicRaycaster.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/Mask.h"
#include "platform/uikit/RecyclingList.h"
#include "platform/uikit/Text.h"
#include "platform/uikit/UiInput.h"
#include "platform/uikit/UiLayout.h"

namespace {

using namespace platform;

// Empties the shared scene graph first, so widgets left by one benchmark can't add to the cost of
// the next. The caller hangs its panels under the returned canvas and lays the tree out itself
// once they are all in place.
Node* Stage() {
    SceneGraph::Instance().Clear();
    SetScreen({720, 1560});
    Node* camNode = SceneGraph::Instance().CreateRoot("Stage")->AddChild("UICamera");
    camNode->SetLayer(kLayerUI);
    auto* cam = camNode->AddComponent<Camera>();
    cam->projection = Camera::Projection::Orthographic;
    cam->cullingMask = LayerBit(kLayerUI);
    Node* canvas = camNode->AddChild("Canvas");
    canvas->SetLayer(kLayerUI);
    AttachRootCanvas(canvas);
    AttachRaycaster(canvas);
    return canvas;
}

// With `image` false the node gets a rectangle but no Image, which suits pure containers and nodes
// that take a Text instead.
Node* Panel(Node* parent, const std::string& name, glm::vec2 pos, glm::vec2 size, bool image = true) {
    Node* n = parent->AddChild(name);
    n->SetLayer(kLayerUI);
    auto* rt = n->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    if (image) n->AddComponent<Image>();
    return n;
}

// 1000 song-like rows (background, icon, two labels, a button) in a 700 × 1200 viewport,
// scrolled 100 frames at 40 units a frame with the list's per-frame step.
void BM_RecyclingList1000Scroll100Frames(benchmark::State& state) {
    Node* canvas = Stage();
    Node* scroll = Panel(canvas, "SongList", {0, 0}, {700, 1200});
    Node* viewport = Panel(scroll, "Viewport", {0, 0}, {700, 1200});
    viewport->AddComponent<Mask>();
    Node* content = Panel(viewport, "Content", {0, 0}, {700, 0}, false);
    Node* item = Panel(content, "Item", {0, 0}, {680, 160});
    Panel(item, "icon", {-260, 0}, {120, 120});
    Panel(item, "name", {0, 30}, {300, 40}, false)->AddComponent<Text>();
    Panel(item, "tips", {0, -30}, {300, 40}, false)->AddComponent<Text>();
    Panel(item, "PlayBtn", {250, 0}, {140, 70})->AddComponent<Button>();
    // The item is only the pattern for the list's rows, so it is switched off itself.
    item->SetActive(false);
    auto* list = scroll->AddComponent<RecyclingList>();
    list->horizontal = false;
    // The path starts below the list's own node, so it must match the names given to the panels
    // above.
    list->itemTemplate.SetPath("Viewport/Content/Item");
    list->onBind.AddListener(
        [](Node* row, int index) { row->Find("name")->GetComponent<Text>()->text = std::to_string(index); });
    list->SetTotalCount(1000);
    // Laid out before the loop, so the first full layout is not timed.
    LayoutCanvasTree(canvas);
    float y = 0.0f;
    for (auto _ : state) {
        for (int frame = 0; frame < 100; ++frame) {
            y += 40.0f;
            // `y` carries over between iterations, each moving it 100 × 40 = 4000 units. 1000 rows
            // of 160 units are 160000 high, so going back to 0 past 150000 keeps the viewport
            // filled with rows.
            if (y > 150000.0f) y = 0.0f;
            list->SetContentPosition({0.0f, y});
            UpdateUiWidgets(1.0f / 60.0f);
        }
    }
    state.counters["rows"] = list->CreatedRowCount();
    SceneGraph::Instance().Clear();
}
// The reported time is for 100 frames; divide by 100 for one.
BENCHMARK(BM_RecyclingList1000Scroll100Frames)->Unit(benchmark::kMicrosecond);

// A screen of 200 widgets (20 rows of a panel with 9 buttons), hit at spread-out points.
void BM_Raycast200Widgets(benchmark::State& state) {
    Node* canvas = Stage();
    Node* screen = Panel(canvas, "Screen", {0, 0}, {720, 1560});
    screen->AddComponent<Canvas>();
    AttachRaycaster(screen);
    // Starts at 1 for the screen panel; 20 rows of 1 + 9 widgets bring the counter to 201.
    int widgets = 1;
    for (int r = 0; r < 20; ++r) {
        // Row centres run from -740 to 704 in steps of 76, so the 70-high rows leave gaps of 6 and
        // stay inside the 1560-high screen.
        Node* row = Panel(screen, "Row" + std::to_string(r), {0, -740.0f + r * 76.0f}, {700, 70});
        ++widgets;
        for (int c = 0; c < 9; ++c) {
            Panel(row, "Btn" + std::to_string(c), {-320.0f + c * 80.0f, 0}, {70, 60})->AddComponent<Button>();
            ++widgets;
        }
    }
    LayoutCanvasTree(canvas);
    int i = 0;
    int hits = 0;
    for (auto _ : state) {
        // 97 shares no factor with 720, nor 331 with 1560, so the points spread over the whole
        // screen and repeat only after 9360 steps: first (0, 0), then (97, 331), and at `i` = 8
        // (56, 1088).
        glm::vec2 at{static_cast<float>((i * 97) % 720), static_cast<float>((i * 331) % 1560)};
        ++i;
        UiHit hit;
        hits += RaycastUi(at, hit) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["widgets"] = widgets;
    SceneGraph::Instance().Clear();
}
BENCHMARK(BM_Raycast200Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace
