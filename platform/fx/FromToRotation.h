#pragma once
// The shortest rotation that turns one direction onto another (a line's sway and jitter are
// authored along +z and turned onto the line).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform::fx {

// Identity when either vector is zero; half a turn about an axis square to `from` when they
// are opposite.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);

}  // namespace platform::fx
