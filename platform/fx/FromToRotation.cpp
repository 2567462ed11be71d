/*
 * Builds the turn straight from the dot and cross products, without computing an angle.
 */
#include "platform/fx/FromToRotation.h"

#include <cmath>

namespace platform::fx {

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-12f || lt < 1e-12f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 a = from / lf, b = to / lt;
    float d = glm::dot(a, b);
    // Near opposite, 1 + d and the cross product both vanish, so an axis is picked instead.
    if (d < -0.999999f) {
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), a);
        return glm::angleAxis(3.14159265358979f, glm::normalize(axis));
    }
    glm::vec3 c = glm::cross(a, b);
    // Normalising turns (1 + cos, sin * axis) into the half-angle form.
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

}  // namespace platform::fx
