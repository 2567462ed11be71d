#pragma once
// The layout of an interface node inside its parent's rectangle: anchors (fractions of the
// parent rectangle), a pivot (fraction of its own), the anchored position (pivot offset from
// the anchor reference point) and the size delta (size beyond the anchors' span). The node's
// local x and y follow from these; a node without a RectTransform under a canvas fills its
// parent's rectangle.

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace platform {

// x, y of the lower-left corner relative to the node's own origin (its pivot), and w, h.
struct UiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};

    const glm::vec2& AnchoredPosition() const { return anchoredPosition_; }
    // Moves the node at once (its world position is right on return).
    void SetAnchoredPosition(glm::vec2 p);
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, anchoredPosition_.y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({anchoredPosition_.x, y}); }

    // The rectangle in the node's own space, from the parent's current rectangle.
    UiRect Rect() const;
    glm::vec2 Size() const { return Rect().Size(); }
    // Sets the size keeping the anchors (sizeDelta absorbs the difference).
    void SetSize(glm::vec2 size);
    // Stretches over the whole parent rectangle.
    void StretchToParent();

    // The rectangle of a parent node as its children see it: its RectTransform's rectangle,
    // the canvas rectangle for a canvas, or (for a plain node) its own parent's.
    static UiRect RectOf(const Node* node);
    // Places the node for a known parent rectangle; returns its own rectangle. The layout
    // pass calls it top-down once a frame.
    UiRect Apply(const UiRect& parentRect);

    Component* CloneFor(Node&) const override { return new RectTransform(*this); }

  private:
    glm::vec2 anchoredPosition_{0.0f};
};

}  // namespace platform
