/*
 * Keeps which steering keys are held in one process-wide SteerKeysState: SetSteerKey changes one
 * direction, ReleaseSteerKeys replaces the state with a default one, and SteerKeys hands out a
 * read-only reference to the live state.
 */
#include "platform/backend/Keys.h"

namespace platform {
namespace {

SteerKeysState& State() {
    static SteerKeysState state;
    return state;
}

}  // namespace

const SteerKeysState& SteerKeys() { return State(); }

void SetSteerKey(SteerKey key, bool held) {
    SteerKeysState& s = State();
    switch (key) {
        case SteerKey::Left:
            s.left = held;
            break;
        case SteerKey::Right:
            s.right = held;
            break;
        case SteerKey::Up:
            s.up = held;
            break;
        case SteerKey::Down:
            s.down = held;
            break;
    }
}

void ReleaseSteerKeys() { State() = SteerKeysState{}; }

}  // namespace platform
