#pragma once
// Tweens of a node's transform. Start values are read when the tween starts (after its
// delay); set the node first for a from-to tween. Each tween lives on its node: it counts for
// KillTweensOf(node) and dies, without callbacks, when the node is destroyed.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Node.h"
#include "platform/tween/Tween.h"

namespace platform::tween {

// World position.
Tween MoveTo(Node* node, const glm::vec3& target, float seconds);
Tween MoveXTo(Node* node, float x, float seconds);
Tween MoveYTo(Node* node, float y, float seconds);
Tween MoveZTo(Node* node, float z, float seconds);

// Local position.
Tween LocalMoveTo(Node* node, const glm::vec3& target, float seconds);
Tween LocalMoveXTo(Node* node, float x, float seconds);
Tween LocalMoveYTo(Node* node, float y, float seconds);
Tween LocalMoveZTo(Node* node, float z, float seconds);

// Local scale.
Tween ScaleTo(Node* node, const glm::vec3& target, float seconds);
Tween ScaleTo(Node* node, float uniform, float seconds);

enum class RotateMode {
    Fast,       // the shortest way to the target orientation
    Beyond360,  // angle by angle, so (0, 0, 720) turns twice
};

// Rotation to Euler angles in degrees (the node's z-x-y convention).
Tween RotateTo(Node* node, const glm::vec3& eulerDegrees, float seconds, RotateMode mode = RotateMode::Fast);
Tween LocalRotateTo(Node* node, const glm::vec3& eulerDegrees, float seconds,
                    RotateMode mode = RotateMode::Fast);
Tween RotateQuatTo(Node* node, const glm::quat& target, float seconds);
Tween LocalRotateQuatTo(Node* node, const glm::quat& target, float seconds);

// Shakes the local position about where it was at the start and comes back there.
// `vibrato`: direction changes per second; `randomness` (0–180°): how far each new direction
// may stray from straight back; `fadeOut`: the swing shrinks to nothing by the end.
Tween ShakePosition(Node* node, float seconds, const glm::vec3& strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);

}  // namespace platform::tween
