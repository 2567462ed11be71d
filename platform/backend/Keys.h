#pragma once
// The keys that steer on a desktop: the arrow keys and W, A, S, D, held or not. Backends
// report presses and releases; a window losing the focus lets go of them all.

namespace platform {

enum class SteerKey { Left, Right, Up, Down };

struct SteerKeysState {
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
    bool Any() const { return left || right || up || down; }
};

const SteerKeysState& SteerKeys();
void SetSteerKey(SteerKey key, bool held);
void ReleaseSteerKeys();

}  // namespace platform
