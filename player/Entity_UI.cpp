/*
 * Moves, sizes and fades a pooled interface entity through its node's rectangle and image. The
 * position and size methods go through Rect, which looks the rectangle up on each call and adds
 * one if the node lacks it, so no component pointer is kept that could outlive the node. Without a
 * node, setters do nothing and getters return a fallback.
 */
#include "player/Entity_UI.h"

#include "frame/CommonComs.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"

platform::Node* Entity_UI::VisualParent() const { return CommonComs::UICanMoveRoot; }

platform::RectTransform* Entity_UI::Rect() const {
    platform::Node* node = Trans();
    if (!node) return nullptr;
    auto* rect = node->GetComponent<platform::RectTransform>();
    // A template that failed to load leaves a bare node; give it a rectangle so it still moves.
    if (!rect) rect = node->AddComponent<platform::RectTransform>();
    return rect;
}

platform::Image* Entity_UI::Img() const {
    platform::Node* node = Trans();
    // Null is a normal result, for a missing node or one with no image, so callers must check it.
    return node ? node->GetComponentInChildren<platform::Image>(true) : nullptr;
}

glm::vec2 Entity_UI::RecSize() const {
    platform::RectTransform* rect = Rect();
    return rect ? rect->Size() : glm::vec2(0.0f);
}

glm::vec2 Entity_UI::RectPos() const {
    platform::RectTransform* rect = Rect();
    // With no rectangle the entity reports the park position, so it reads as parked rather than as
    // standing at the origin.
    return rect ? rect->AnchoredPosition() : glm::vec2(platform::kParkPosition);
}

void Entity_UI::SetRectPosition(const glm::vec2& pos) {
    if (platform::RectTransform* rect = Rect()) rect->SetAnchoredPosition(pos);
}

void Entity_UI::MoveRecPostion(const glm::vec2& dis) {
    // The move is relative: from (10, 20), a `dis` of (5, -5) gives (15, 15).
    if (platform::RectTransform* rect = Rect()) rect->SetAnchoredPosition(rect->AnchoredPosition() + dis);
}

void Entity_UI::SetParent(platform::Node* parent) {
    platform::Node* node = Trans();
    // A null parent is ignored, and an unchanged one skips the reattachment.
    if (node && parent && node->Parent() != parent) node->SetParent(parent, false);
}

void Entity_UI::SetScale(float scale) {
    if (platform::Node* node = Trans()) node->SetLocalScale(scale);
}

void Entity_UI::SetAlpha(float alpha) {
    if (platform::Image* image = Img()) image->SetAlpha(alpha);
}

void Entity_UI::Reset() { SetRectPosition(glm::vec2(platform::kParkPosition)); }
