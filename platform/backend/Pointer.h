#pragma once
// The primary pointer (mouse or first finger): held, pressed and released this frame, and its
// position in pixels with the origin at the bottom-left of the screen.

#include <glm/vec2.hpp>

namespace platform {

struct PointerState {
    bool held = false;
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
    glm::vec2 position{0.0f};
    // Mouse wheel notches turned this frame: positive away from the user (towards the top of
    // a list), fractions from smooth wheels and touchpads.
    float wheel = 0.0f;
};

const PointerState& Pointer();
// Backends report the pointer once per frame; pressed/released are derived from the change.
void BeginPointerFrame();
void SetPointerDown(glm::vec2 position);
void SetPointerMove(glm::vec2 position);
void SetPointerUp(glm::vec2 position);
void AddPointerWheel(float notches);

}  // namespace platform
