/*
 * Finds the graphics under a screen point by walking the canvases in draw order, so that the last
 * hit is the topmost. Cast collects the active root canvases, groups them by camera in order of
 * depth, and walks those without a camera last. A Walker then descends through each canvas,
 * carrying the current rectangle, the raycaster in force and the masks passed on the way. All
 * walkers of one cast share the best hit, the found flag and the order counter, which makes order
 * numbers comparable across canvases.
 */
#include "platform/uikit/GraphicRaycaster.h"

#include <algorithm>

#include "platform/scene/Camera.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/Mask.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/UiGeometry.h"

namespace platform {
namespace {

// The same rectangle as RectTransform::Rect, from a known parent rectangle.
UiRect ChildRect(const RectTransform& rt, const UiRect& parent) {
    glm::vec2 lo = parent.Min() + rt.AnchorMin() * parent.Size();
    glm::vec2 hi = parent.Min() + rt.AnchorMax() * parent.Size();
    glm::vec2 size = hi - lo + rt.SizeDelta();
    // The result is in the child's own space, with its pivot at the origin. In a 720 x 1560
    // parent, anchors from 0 to 1 and a size delta of -40 on both axes give 680 x 1520; a centred
    // pivot then puts the lower left corner at (-340, -760).
    return {-rt.Pivot().x * size.x, -rt.Pivot().y * size.y, size.x, size.y};
}

// A mask passed on the way down. The rectangle is in the space of that mask's node, so a point has
// to be converted for each clip separately.
struct Clip {
    const Node* node;
    UiRect rect;
};

// Walks one root canvas in the renderer's order: hierarchy order, nested canvases that sort
// themselves after the rest of their tree.
class Walker {
  public:
    Walker(glm::vec2 screen, const Camera* camera, std::vector<UiHit>* all, UiHit& best, bool& found,
           int& order)
        : ray_(ScreenRay(screen, camera)),
          camera_(camera),
          all_(all),
          best_(best),
          found_(found),
          order_(order) {
        // Without a camera there is no culling mask to follow, so every layer except HideUI counts
        // as drawn.
        mask_ = camera ? camera->cullingMask : ~LayerBit(kLayerHideUI);
    }

    void Canvas(Node* node, const UiRect& rect) {
        if (!node->ActiveSelf()) return;
        std::vector<Deferred> later;
        // Passing true for entering keeps the canvas from being put off again by its own
        // overrideSorting; the walk of a deferred canvas below relies on this too.
        Visit(node, rect, nullptr, later, true);
        std::stable_sort(later.begin(), later.end(), [](const Deferred& a, const Deferred& b) {
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        });
        for (size_t i = 0; i < later.size(); ++i) {
            // Copied, and looped by index, because Visit may append to the list and move its
            // storage. Canvases found inside a deferred one are therefore walked after those
            // already listed, in the order they are found.
            Deferred d = later[i];
            // A deferred canvas starts without the masks above it; only masks from its own node
            // down clip it.
            clips_.clear();
            Visit(d.canvas->GetNode(), d.rect, d.raycaster, later, true);
        }
    }

  private:
    struct Deferred {
        class Canvas* canvas;
        UiRect rect;
        const GraphicRaycaster* raycaster;
    };

    void Visit(Node* node, const UiRect& rect, const GraphicRaycaster* raycaster,
               std::vector<Deferred>& later, bool entering) {
        if (!node->ActiveSelf()) return;
        if (!entering) {
            if (auto* c = node->GetComponent<class Canvas>(); c && c->Enabled() && c->overrideSorting) {
                // The rectangle and raycaster are saved because they come from the path down to
                // this node, which the later walk does not repeat.
                later.push_back({c, rect, raycaster});
                return;
            }
        }
        // The nearest raycaster replaces the inherited one even when it is disabled, so a disabled
        // one shuts off its subtree while an enabled one further down opens its own part again.
        if (auto* r = node->GetComponent<GraphicRaycaster>()) raycaster = r;
        // This concerns the node itself; its children are still visited and judged by their own
        // layers.
        const bool drawn = node->Layer() != kLayerHideUI && (mask_ & LayerBit(node->Layer()));
        if (drawn) {
            for (const auto& c : node->Components()) {
                auto* g = dynamic_cast<Graphic*>(c.get());
                if (!g || !g->Enabled()) continue;
                // Counted before the hit conditions, so order is a place among the drawn graphics
                // and not among the hits.
                ++order_;
                if (g->raycastTarget && raycaster && raycaster->Enabled()) Test(node, rect, g);
            }
        }
        Mask* mask = node->GetComponent<Mask>();
        const bool clips = mask && mask->Enabled() && drawn;
        // Pushed after the node's own graphics were tested, so a mask clips its descendants and
        // not itself. The pop after the children keeps it from reaching siblings.
        if (clips) clips_.push_back({node, rect});
        for (const auto& child : node->Children()) {
            UiRect r = rect;
            // A child without a RectTransform passes its parent's rectangle on unchanged.
            if (auto* rt = child->GetComponent<RectTransform>()) r = ChildRect(*rt, rect);
            Visit(child.get(), r, raycaster, later, false);
        }
        if (clips) clips_.pop_back();
    }

    void Test(Node* node, const UiRect& rect, Graphic* g) {
        glm::vec2 local;
        if (!RayToLocalPointInRectangle(node, ray_, local) || !rect.Contains(local)) return;
        if (g->maskable) {
            for (const Clip& clip : clips_) {
                glm::vec2 p;
                if (!RayToLocalPointInRectangle(clip.node, ray_, p) || !clip.rect.Contains(p)) return;
            }
        }
        UiHit hit{node, g, camera_, order_};
        // Each later hit overwrites the earlier one, which leaves the topmost when the walk ends.
        best_ = hit;
        found_ = true;
        if (all_) all_->push_back(hit);
    }

    Ray ray_;
    const Camera* camera_;
    uint32_t mask_;
    std::vector<UiHit>* all_;
    UiHit& best_;
    bool& found_;
    int& order_;
    std::vector<Clip> clips_;
};

void CollectCanvases(Node* node, std::vector<Canvas*>& out) {
    if (!node->ActiveSelf()) return;
    for (const auto& c : node->Components()) {
        if (!c->Enabled()) continue;
        if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->IsRootCanvas()) {
            out.push_back(canvas);
            return;  // nested canvases are walked with their root
        }
    }
    for (const auto& child : node->Children()) CollectCanvases(child.get(), out);
}

// Stable and in place: the lists are a handful of cameras and canvases, and a touch must not
// allocate (std::stable_sort takes a buffer).
template <typename T, typename Less>
void InsertionSort(std::vector<T>& v, Less less) {
    for (size_t i = 1; i < v.size(); ++i) {
        // Only a strictly smaller element moves forward, so equal ones keep their order.
        for (size_t j = i; j > 0 && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
    }
}

bool Cast(glm::vec2 screen, std::vector<UiHit>* all, UiHit& best) {
    // Kept between casts; a cast never starts another.
    static std::vector<Canvas*> canvases;
    static std::vector<Camera*> cameras;
    static std::vector<Canvas*> own;
    canvases.clear();
    cameras.clear();
    for (const auto& root : SceneGraph::Instance().Roots()) CollectCanvases(root.get(), canvases);
    for (Canvas* c : canvases) {
        Camera* cam = c->RenderCamera();
        // A canvas whose camera is disabled or inactive is left out of both passes below and takes
        // no hits. The search keeps a camera shared by several canvases from being walked twice.
        if (cam && cam->Enabled() && cam->GetNode()->ActiveInHierarchy() &&
            std::find(cameras.begin(), cameras.end(), cam) == cameras.end()) {
            cameras.push_back(cam);
        }
    }
    // Lower depths come first, so a hit under a camera of depth 5 replaces one under depth 0.
    InsertionSort(cameras, [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    bool found = false;
    int order = 0;
    auto walk = [&](Canvas* c, const Camera* cam) {
        Walker w(screen, cam, all, best, found, order);
        w.Canvas(c->GetNode(), c->RootRect());
    };
    for (Camera* cam : cameras) {
        own.clear();
        for (Canvas* c : canvases) {
            if (c->RenderCamera() == cam) own.push_back(c);
        }
        InsertionSort(own,
                      [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
        for (Canvas* c : own) walk(c, cam);
    }
    // Overlay canvases come after all cameras, so a hit on one beats any hit on a camera canvas.
    for (Canvas* c : canvases) {
        if (!c->RenderCamera()) walk(c, nullptr);
    }
    return found;
}

}  // namespace

bool RaycastUi(glm::vec2 screen, UiHit& hit) {
    // Reset first, so a miss leaves null pointers and order -1 instead of an earlier result.
    hit = {};
    return Cast(screen, nullptr, hit);
}

void RaycastAllUi(glm::vec2 screen, std::vector<UiHit>& hits) {
    hits.clear();
    UiHit best;
    Cast(screen, &hits, best);
    // Hits were gathered in draw order, bottom first. The single best hit is needed only to call
    // Cast and is dropped.
    std::reverse(hits.begin(), hits.end());
}

GraphicRaycaster* AttachRaycaster(Node* node) {
    if (!node) return nullptr;
    // An existing raycaster is returned as it is; a disabled one stays disabled.
    if (auto* r = node->GetComponent<GraphicRaycaster>()) return r;
    return node->AddComponent<GraphicRaycaster>();
}

}  // namespace platform
