#pragma once
// A clip: keyed values over time for nodes below an animated root (found by slash path,
// "" for the root itself): local position, local rotation (Euler degrees, each angle
// interpolated on its own so authored swings keep their direction), local scale, the
// active flag (held from key to key) and colour (an interface graphic's tint, else a mesh
// renderer's colour override).

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace platform {
class Node;
}

namespace platform::fx {

enum class ClipProperty { Position, Rotation, Scale, Active, Color };

struct ClipKey {
    float time = 0.0f;      // seconds
    glm::vec4 value{0.0f};  // xyz for vectors, x for active (> 0.5 is on), rgba for colour
};

struct ClipCurve {
    std::string path;
    ClipProperty property = ClipProperty::Position;
    std::vector<ClipKey> keys;  // by time
    bool step = false;          // hold each key until the next (always so for Active)

    glm::vec4 Evaluate(float time) const;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    std::vector<ClipCurve> curves;

    // Applies the clip at `time` seconds (wrapped when looping, held at the end otherwise)
    // to the nodes below `root`; curves whose node is missing are skipped.
    void Sample(Node& root, float time) const;
    // Length from the last key when `length` was not authored.
    void FitLength();
};

}  // namespace platform::fx
