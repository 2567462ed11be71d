/*
 * Turns pointer reports into held state and one-frame flags on a single shared PointerState.
 * BeginPointerFrame must run before a frame's reports, or it would wipe their flags and wheel
 * notches.
 */
#include "platform/backend/Pointer.h"

namespace platform {
namespace {

PointerState& State() {
    static PointerState state;
    return state;
}

}  // namespace

const PointerState& Pointer() { return State(); }

void BeginPointerFrame() {
    State().pressed = false;
    State().released = false;
    State().wheel = 0.0f;
}

void AddPointerWheel(float notches) { State().wheel += notches; }

void SetPointerDown(glm::vec2 position) {
    PointerState& s = State();
    // A repeated down while held only moves the position, without a second press.
    if (!s.held) s.pressed = true;
    s.held = true;
    s.position = position;
}

void SetPointerMove(glm::vec2 position) { State().position = position; }

void SetPointerUp(glm::vec2 position) {
    PointerState& s = State();
    if (s.held) s.released = true;
    s.held = false;
    s.position = position;
}

}  // namespace platform
