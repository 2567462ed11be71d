#include "platform/uikit/UiLayout.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/device/Device.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/RectTransform.h"

namespace platform {
namespace {

// What a root canvas's placement follows; the canvas is placed again when any of it changes.
struct PlacementKey {
    int screenWidth = 0;
    int screenHeight = 0;
    const Camera* camera = nullptr;
    glm::vec4 viewport{0.0f};
    Camera::Projection projection = Camera::Projection::Perspective;
    float fieldOfView = 0.0f;
    float orthographicSize = 0.0f;
    float nearClip = 0.0f;
    float farClip = 0.0f;
    uint64_t cameraTransform = 0;  // the camera node's world transform, for a canvas not under it
    glm::vec2 referenceResolution{0.0f};
    float matchWidthOrHeight = 0.0f;
    float planeDistance = 0.0f;
    bool operator==(const PlacementKey&) const = default;
};

struct CanvasEntry {
    Canvas* canvas = nullptr;
    uint64_t generation = ~uint64_t{0};  // of the hierarchy the facts below were found in
    bool root = false;
    bool inScene = false;
    Camera* camera = nullptr;
    bool placed = false;  // placed and laid out since it last entered the scene
    PlacementKey key;
    UiRect rect;
};

struct Pending {
    NodeHandle node;
    int depth = 0;
};

struct LayoutState {
    std::vector<CanvasEntry> canvases;
    std::vector<NodeHandle> pending;
    std::vector<Pending> work;  // kept storage for one pass over the pending nodes
    size_t compactAt = 256;
    LayoutStats stats;
};

// Never destroyed: canvases held by static template caches unregister while the program
// tears its statics down, after a destroyed state would be gone.
LayoutState& State() {
    static LayoutState& state = *new LayoutState;
    return state;
}

// Lays out the children of a node whose own rectangle is `rect`. A child whose rectangle is
// what its subtree was laid out for keeps that subtree; `all` walks everything regardless.
void LayoutChildren(Node* node, const UiRect& rect, bool all, LayoutStats& stats) {
    for (const auto& child : node->Children()) {
        Node* c = child.get();
        ++stats.nodesVisited;
        const bool pending = c->LayoutPending();
        c->SetLayoutPending(false);
        auto* rt = c->GetComponent<RectTransform>();
        if (!rt) {
            LayoutChildren(c, rect, all, stats);
            continue;
        }
        const UiRect r = rt->Apply(rect);
        if (rt->Parked()) {
            // Nothing below a parked node is seen; it is laid out when it comes back.
            rt->ForgetLaidOut();
            continue;
        }
        if (!all && !pending && rt->LaidOutFor(r)) continue;
        LayoutChildren(c, r, all, stats);
        rt->SetLaidOut(r);
    }
}

// Lays out `node` against its parent's current rectangle, then what changed below it.
void LayoutFrom(Node* node, bool all, LayoutStats& stats) {
    ++stats.nodesVisited;
    node->SetLayoutPending(false);
    UiRect rect = RectTransform::RectOf(node->Parent());
    auto* rt = node->GetComponent<RectTransform>();
    if (rt) {
        rect = rt->Apply(rect);
        if (rt->Parked()) {
            rt->ForgetLaidOut();
            return;
        }
    }
    LayoutChildren(node, rect, all, stats);
    if (rt) rt->SetLaidOut(rect);
}

bool IsSceneRoot(const Node* top, const SceneGraph& graph) {
    if (top->Destroyed()) return false;
    for (const auto& root : graph.Roots()) {
        if (root.get() == top) return true;
    }
    return false;
}

Camera* CameraAbove(const Node* node) {
    for (const Node* p = node; p; p = p->Parent()) {
        if (auto* cam = p->GetComponent<Camera>()) return cam;
    }
    return nullptr;
}

void Refresh(CanvasEntry& e, const SceneGraph& graph) {
    const uint64_t generation = Node::HierarchyGeneration();
    if (e.generation == generation) return;
    e.generation = generation;
    const Node* node = e.canvas->GetNode();
    const bool wasShown = e.root && e.inScene;
    e.root = node && e.canvas->IsRootCanvas();
    const Node* top = node;
    while (top && top->Parent()) top = top->Parent();
    e.inScene = top && IsSceneRoot(top, graph);
    e.camera = node ? CameraAbove(node) : nullptr;
    if (!(e.root && e.inScene) || !wasShown) e.placed = false;
}

PlacementKey KeyOf(const CanvasEntry& e) {
    PlacementKey k;
    const Canvas& c = *e.canvas;
    const ScreenSize screen = Screen();
    k.screenWidth = screen.width;
    k.screenHeight = screen.height;
    k.camera = e.camera;
    if (const Camera* cam = e.camera) {
        k.viewport = cam->viewport;
        k.projection = cam->projection;
        k.fieldOfView = cam->fieldOfView;
        k.orthographicSize = cam->orthographicSize;
        k.nearClip = cam->nearClip;
        k.farClip = cam->farClip;
        const Node* camNode = cam->GetNode();
        const Node* node = c.GetNode();
        if (camNode && camNode != node && node->Parent() != camNode) k.cameraTransform = camNode->TransformVersion();
    }
    k.referenceResolution = c.referenceResolution;
    k.matchWidthOrHeight = c.matchWidthOrHeight;
    k.planeDistance = c.planeDistance;
    return k;
}

// The nearest node at or above `node` that holds a root canvas of the scene, or null.
Node* RootCanvasNodeOf(Node* node, const SceneGraph& graph) {
    Node* canvasNode = nullptr;
    Node* top = node;
    for (Node* n = node; n; n = n->Parent()) {
        if (n->GetComponent<Canvas>()) canvasNode = n;
        top = n;
    }
    return canvasNode && IsSceneRoot(top, graph) ? canvasNode : nullptr;
}

// A node dropped from the pending list outside the scene: the rectangles above it no longer
// vouch for their subtrees, so that it is laid out when its tree comes back.
void ForgetUpwards(Node* node) {
    for (Node* n = node; n; n = n->Parent()) {
        if (auto* rt = n->GetComponent<RectTransform>()) rt->ForgetLaidOut();
    }
}

void OnReparent(Node* node) { MarkLayoutDirty(node); }

const bool kListening = [] {
    Node::SetReparentListener(OnReparent);
    return true;
}();

}  // namespace

void MarkLayoutDirty(Node* node) {
    (void)kListening;
    if (!node || node->LayoutPending() || node->Destroyed()) return;
    LayoutState& s = State();
    if (s.pending.size() >= s.compactAt) {
        // Nodes marked and freed before any pass ran (copies made and dropped, passes that do
        // not run in a test) must not pile up.
        std::erase_if(s.pending, [](const NodeHandle& h) { return !h; });
        s.compactAt = std::max<size_t>(256, s.pending.size() * 2);
    }
    node->SetLayoutPending(true);
    s.pending.push_back(node->Handle());
}

void RegisterCanvas(Canvas* canvas) {
    LayoutState& s = State();
    if (std::none_of(s.canvases.begin(), s.canvases.end(), [canvas](const CanvasEntry& e) { return e.canvas == canvas; }))
    {
        CanvasEntry entry;
        entry.canvas = canvas;
        s.canvases.push_back(entry);
    }
}

void UnregisterCanvas(Canvas* canvas) {
    std::erase_if(State().canvases, [canvas](const CanvasEntry& e) { return e.canvas == canvas; });
}

const LayoutStats& LastLayoutStats() { return State().stats; }

void LayoutCanvasTree(Node* canvasNode) {
    auto* canvas = canvasNode ? canvasNode->GetComponent<Canvas>() : nullptr;
    if (!canvas) return;
    canvas->PlaceRoot();
    LayoutStats stats;
    canvasNode->SetLayoutPending(false);
    LayoutChildren(canvasNode, canvas->RootRect(), true, stats);
}

void LayoutSubtree(Node* node) {
    if (!node) return;
    if (auto* canvas = node->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
        LayoutCanvasTree(node);
        return;
    }
    LayoutStats stats;
    LayoutFrom(node, true, stats);
}

void UpdateUiLayout(SceneGraph& graph) {
    LayoutState& s = State();
    LayoutStats stats;
    // Root canvases first: a new screen size or a moved camera changes their rectangles.
    for (CanvasEntry& e : s.canvases) {
        Refresh(e, graph);
        if (!e.root || !e.inScene) continue;
        ++stats.canvasesChecked;
        Node* node = e.canvas->GetNode();
        const PlacementKey key = KeyOf(e);
        const bool pending = node->LayoutPending();
        if (e.placed && key == e.key && !pending) continue;
        ++stats.canvasesPlaced;
        e.canvas->PlaceRoot();
        node->SetLayoutPending(false);  // placing may have marked it
        const UiRect rect = e.canvas->RootRect();
        const bool all = !e.placed;
        if (all || pending || !(rect == e.rect)) {
            ++stats.nodesVisited;
            LayoutChildren(node, rect, all, stats);
        }
        e.key = KeyOf(e);  // placing may have moved what the key reads
        e.rect = rect;
        e.placed = true;
    }
    // Then every marked node, the shallow ones first so that each subtree is walked once.
    if (!s.pending.empty()) {
        s.work.clear();
        for (NodeHandle& h : s.pending) {
            Node* n = h.Get();
            if (!n || !n->LayoutPending()) continue;
            int depth = 0;
            for (const Node* p = n->Parent(); p; p = p->Parent()) ++depth;
            s.work.push_back(Pending{std::move(h), depth});
        }
        s.pending.clear();
        std::sort(s.work.begin(), s.work.end(), [](const Pending& a, const Pending& b) { return a.depth < b.depth; });
        for (Pending& p : s.work) {
            Node* n = p.node.Get();
            if (!n || !n->LayoutPending()) continue;
            Node* canvasNode = RootCanvasNodeOf(n, graph);
            if (!canvasNode) {
                n->SetLayoutPending(false);
                ForgetUpwards(n);
                continue;
            }
            if (n == canvasNode) {
                // A root canvas places itself; only what is below it is laid out here.
                n->SetLayoutPending(false);
                ++stats.nodesVisited;
                LayoutChildren(n, n->GetComponent<Canvas>()->RootRect(), false, stats);
                continue;
            }
            LayoutFrom(n, false, stats);
        }
        s.work.clear();
    }
    s.stats = stats;
}

}  // namespace platform
