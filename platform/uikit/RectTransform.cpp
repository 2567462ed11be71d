/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle and a local node
 * position. Rect only computes, walking up through RectOf to the nearest sized ancestor, while
 * Apply also moves the node. The setters for anchors, pivot and size store the value and mark the
 * node for the layout pass, but SetAnchoredPosition places the node at once through Apply.
 */
#include "platform/uikit/RectTransform.h"

#include "platform/scene/Node.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/UiLayout.h"

namespace platform {

UiRect RectTransform::RectOf(const Node* node) {
    if (!node) return {};
    if (auto* canvas = node->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas())
        return canvas->RootRect();
    if (auto* rt = node->GetComponent<RectTransform>()) return rt->Rect();
    return RectOf(node->Parent());
}

UiRect RectTransform::Rect() const {
    const Node* node = GetNode();
    if (!node) return {};
    if (auto* canvas = node->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas())
        return canvas->RootRect();
    // With a parent 200 wide, anchors at 0.25 and 0.75 and a delta of 20, the width is 100 + 20 =
    // 120; a pivot of 0.5 then puts x at -60.
    UiRect parent = RectOf(node->Parent());
    glm::vec2 lo = parent.Min() + anchorMin_ * parent.Size();
    glm::vec2 hi = parent.Min() + anchorMax_ * parent.Size();
    glm::vec2 size = hi - lo + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

UiRect RectTransform::Apply(const UiRect& parent) {
    Node* node = GetNode();
    glm::vec2 lo = parent.Min() + anchorMin_ * parent.Size();
    glm::vec2 hi = parent.Min() + anchorMax_ * parent.Size();
    glm::vec2 size = hi - lo + sizeDelta_;
    glm::vec2 at = lo + (hi - lo) * pivot_ + anchoredPosition_;
    if (node) {
        glm::vec3 p = node->LocalPosition();
        // Only x and y belong to the layout, so z is kept, and an unmoved node is not written
        // again.
        if (p.x != at.x || p.y != at.y) node->SetLocalPosition({at.x, at.y, p.z});
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    const bool wasParked = Parked();
    anchoredPosition_ = p;
    if (Node* node = GetNode()) {
        // Back from the park: the subtree the layout pass left alone is laid out again.
        if (wasParked && !Parked()) MarkLayoutDirty(node);
        // A root canvas takes its rectangle from the canvas, so it is never placed by anchors
        // here.
        if (auto* canvas = node->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) return;
        Apply(RectOf(node->Parent()));
    }
}

void RectTransform::SetSize(glm::vec2 size) {
    UiRect parent = GetNode() ? RectOf(GetNode()->Parent()) : UiRect{};
    // Solves Rect's size formula for the delta: 300 wide in a 400 wide parent with full stretch
    // stores -100.
    SetSizeDelta(size - (anchorMax_ - anchorMin_) * parent.Size());
}

void RectTransform::StretchToParent() {
    SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    SetSizeDelta(glm::vec2(0.0f));
    // Comes last because it places the node at once, using the anchors and size set above.
    SetAnchoredPosition(glm::vec2(0.0f));
}

bool RectTransform::Parked() const {
    return anchoredPosition_.x == kParkPosition.x && anchoredPosition_.y == kParkPosition.y;
}

void RectTransform::Changed() {
    // Makes LaidOutFor fail even if the rectangle comes out the same, so the next pass cannot skip
    // this subtree.
    laidOut_ = false;
    if (Node* node = GetNode()) MarkLayoutDirty(node);
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    if (v == anchorMin_) return;
    anchorMin_ = v;
    Changed();
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
    if (v == anchorMax_) return;
    anchorMax_ = v;
    Changed();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
}

void RectTransform::SetPivot(glm::vec2 v) {
    if (v == pivot_) return;
    pivot_ = v;
    Changed();
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    Changed();
}

void RectTransform::OnAttach() { Changed(); }

Component* RectTransform::CloneFor(Node&) const {
    auto* copy = new RectTransform(*this);
    copy->laidOut_ = false;
    return copy;
}

}  // namespace platform
