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
    bool operator==(const UiRect&) const = default;
};

class RectTransform : public Component {
  public:
    // Anchors (fractions of the parent rectangle), pivot (fraction of its own) and the size
    // beyond the anchors' span. A change marks the node for the next layout pass.
    const glm::vec2& AnchorMin() const { return anchorMin_; }
    const glm::vec2& AnchorMax() const { return anchorMax_; }
    const glm::vec2& Pivot() const { return pivot_; }
    const glm::vec2& SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);

    const glm::vec2& AnchoredPosition() const { return anchoredPosition_; }
    // Moves the node at once (its world position is right on return).
    void SetAnchoredPosition(glm::vec2 p);
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, anchoredPosition_.y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({anchoredPosition_.x, y}); }
    // Parked at kParkPosition: the layout pass leaves its subtree alone until it comes back.
    bool Parked() const;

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
    // Places the node for a known parent rectangle; returns its own rectangle.
    UiRect Apply(const UiRect& parentRect);

    // The rectangle its subtree was last laid out for: a subtree whose rectangle comes out
    // the same again needs no new layout. Kept by the layout pass.
    bool LaidOutFor(const UiRect& rect) const { return laidOut_ && rect == laidOutRect_; }
    void SetLaidOut(const UiRect& rect) {
        laidOutRect_ = rect;
        laidOut_ = true;
    }
    void ForgetLaidOut() { laidOut_ = false; }

    void OnAttach() override;
    Component* CloneFor(Node&) const override;

  private:
    void Changed();

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
    glm::vec2 anchoredPosition_{0.0f};
    UiRect laidOutRect_;
    bool laidOut_ = false;
};

}  // namespace platform
