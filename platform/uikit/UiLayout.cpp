/*
 * Finds each topmost canvas in the scene and passes rectangles down its tree, every child's
 * rectangle being derived from its parent's. LayoutSubtree enters the same walk part-way, so it
 * relies on the rectangle already held by the parent.
 */
#include "platform/uikit/UiLayout.h"

#include "platform/scene/Node.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/RectTransform.h"

namespace platform {
namespace {

void LayoutChildren(Node* node, const UiRect& rect) {
    for (const auto& child : node->Children()) {
        UiRect r = rect;
        // A node without a RectTransform hands its parent's rectangle on unchanged, so plain
        // grouping nodes do not break the chain.
        if (auto* rt = child->GetComponent<RectTransform>()) r = rt->Apply(rect);
        LayoutChildren(child.get(), r);
    }
}

void FindCanvases(Node* node) {
    if (auto* canvas = node->GetComponent<Canvas>()) {
        LayoutCanvasTree(node);
        (void)canvas;
        // The search ends here because LayoutChildren also covers canvases nested below, as
        // ordinary children.
        return;
    }
    for (const auto& child : node->Children()) FindCanvases(child.get());
}

}  // namespace

void LayoutCanvasTree(Node* canvasNode) {
    auto* canvas = canvasNode->GetComponent<Canvas>();
    if (!canvas) return;
    canvas->PlaceRoot();
    LayoutChildren(canvasNode, canvas->RootRect());
}

void UpdateUiLayout(SceneGraph& graph) {
    for (const auto& root : graph.Roots()) FindCanvases(root.get());
}

}  // namespace platform

namespace platform {

void LayoutSubtree(Node* node) {
    if (!node) return;
    // A root canvas is placed by PlaceRoot, not against its parent.
    if (node->GetComponent<Canvas>() && node->GetComponent<Canvas>()->IsRootCanvas()) {
        LayoutCanvasTree(node);
        return;
    }
    UiRect rect = RectTransform::RectOf(node->Parent());
    if (auto* rt = node->GetComponent<RectTransform>()) rect = rt->Apply(rect);
    LayoutChildren(node, rect);
}

}  // namespace platform
