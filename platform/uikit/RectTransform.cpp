/*
 * Computes a node's rectangle and local position from its parent's rectangle. Rect works upward
 * through the parents on demand, while Apply takes a parent rectangle already known and also moves
 * the node.
 */
#include "platform/uikit/RectTransform.h"

#include "platform/scene/Node.h"
#include "platform/uikit/Canvas.h"

namespace platform {

UiRect RectTransform::RectOf(const Node* node) {
    if (!node) return {};
    if (auto* canvas = node->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas())
        return canvas->RootRect();
    if (auto* rt = node->GetComponent<RectTransform>()) return rt->Rect();
    // A plain node passes the question up; past the top the answer is an empty rectangle.
    return RectOf(node->Parent());
}

UiRect RectTransform::Rect() const {
    const Node* node = GetNode();
    if (!node) return {};
    if (auto* canvas = node->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas())
        return canvas->RootRect();
    UiRect parent = RectOf(node->Parent());
    glm::vec2 lo = parent.Min() + anchorMin * parent.Size();
    glm::vec2 hi = parent.Min() + anchorMax * parent.Size();
    // With anchors 0 to 1, a parent 400 wide and a sizeDelta of -20, the width is 380.
    glm::vec2 size = hi - lo + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

UiRect RectTransform::Apply(const UiRect& parent) {
    Node* node = GetNode();
    glm::vec2 lo = parent.Min() + anchorMin * parent.Size();
    glm::vec2 hi = parent.Min() + anchorMax * parent.Size();
    glm::vec2 size = hi - lo + sizeDelta;
    glm::vec2 at = lo + (hi - lo) * pivot + anchoredPosition_;
    if (node) {
        glm::vec3 p = node->LocalPosition();
        if (p.x != at.x || p.y != at.y) node->SetLocalPosition({at.x, at.y, p.z});
    }
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    anchoredPosition_ = p;
    if (Node* node = GetNode()) {
        // A root canvas keeps the value but its node is not moved.
        if (auto* canvas = node->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) return;
        Apply(RectOf(node->Parent()));
    }
}

void RectTransform::SetSize(glm::vec2 size) {
    UiRect parent = GetNode() ? RectOf(GetNode()->Parent()) : UiRect{};
    // The inverse of the sum in Rect. The node need not move, as its position does not depend on
    // sizeDelta.
    sizeDelta = size - (anchorMax - anchorMin) * parent.Size();
}

void RectTransform::StretchToParent() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = glm::vec2(0.0f);
    // Comes last because it places the node with the anchors set above.
    SetAnchoredPosition(glm::vec2(0.0f));
}

}  // namespace platform
