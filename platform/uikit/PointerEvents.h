#pragma once
// What widgets receive from the pointer: one press at a time, with its place on the screen
// (pixels, origin bottom-left) and the camera of the canvas that was hit.

#include <glm/glm.hpp>

namespace platform {

class Camera;
class Node;

struct PointerEventData {
    glm::vec2 position{0.0f};        // now
    glm::vec2 pressPosition{0.0f};   // where the press began
    glm::vec2 delta{0.0f};           // since the last frame
    const Camera* camera = nullptr;  // null: an overlay canvas (screen pixels)
    Node* hit = nullptr;             // the node under the pointer now, if any
    bool dragging = false;
    bool eligibleForClick = true;
};

// Implemented by widget components. The input router sends a press to the nearest handler
// above (or on) the hit node that takes presses, and a drag to the nearest that takes drags,
// so a button inside a scroll view clicks and the scroll view drags.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual bool TakesPress() const { return false; }
    virtual bool TakesDrag() const { return false; }

    virtual void OnPointerDown(PointerEventData&) {}
    // The press ended (released, or taken over by a drag elsewhere).
    virtual void OnPointerUp(PointerEventData&) {}
    // Released over the node that was pressed, without a drag taking the press.
    virtual void OnPointerClick(PointerEventData&) {}

    // A press landed on or under the drag handler (it may stop moving, for example).
    virtual void OnInitializePotentialDrag(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}

    // The mouse wheel over the node: `notches` as in PointerState::wheel.
    virtual bool TakesScroll() const { return false; }
    virtual void OnScroll(float) {}
};

}  // namespace platform
