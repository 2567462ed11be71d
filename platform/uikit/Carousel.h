#pragma once
// A horizontal scroll view of equal cells laid out left to right in sibling order. When its
// glide after a release stops, it centres the cell nearest to the middle of the viewport
// (easing a share of the way each frame) and reports the cell. With wrap on it scrolls
// endlessly: when the content passes the wrap window, the first cell becomes the last (or
// the last the first) and the content moves by one cell, so nothing visibly jumps.

#include <glm/glm.hpp>

#include "platform/uikit/ScrollRect.h"

namespace platform {

class Carousel : public ScrollRect {
  public:
    float cellWidth = 194.0f;
    bool snap = true;
    float snapFactor = 0.2f;    // share of the remaining distance covered each frame
    float snapDistance = 5.0f;  // closer than this: put exactly in place
    bool wrap = false;
    // Content x window kept while wrapping (multiples of the cell width).
    float wrapMinCells = -3.0f;
    float wrapMaxCells = -1.0f;
    UiEvent<Node*> onSnapped;

    Carousel() {
        horizontal = true;
        vertical = false;
        movementType = MovementType::Elastic;
    }

    // Places the cells in sibling order and sizes the content to them.
    void LayoutCells();
    // Eases the given cell (a child of the content) to the middle.
    void CenterOn(Node* cell);
    bool Centering() const { return centering_; }
    // The cell whose centre is nearest to the middle of the viewport.
    Node* NearestCell() const;
    // A cell's centre x in the viewport's space, relative to the viewport's middle.
    float OffsetFromMiddle(const Node* cell) const;

    void OnBeginDrag(PointerEventData& e) override;
    // A notch of the wheel is one cell.
    float WheelStep() const override { return cellWidth; }
    void UiLateUpdate(float dt) override;
    Component* CloneFor(Node&) const override { return new Carousel(*this); }

  protected:
    void OnContentMoved() override;
    void OnGlideStopped() override;

  private:
    void Wrap();
    bool centering_ = false;
    float targetX_ = 0.0f;
    NodeHandle target_;
    bool wrapping_ = false;
};

}  // namespace platform
