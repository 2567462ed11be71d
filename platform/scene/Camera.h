#pragma once
// Cameras: perspective or orthographic, a culling mask of layers, a draw depth, and the
// conversions between world, viewport (0..1, origin bottom-left) and screen pixels (origin
// bottom-left, z = distance along the view direction).

#include <glm/glm.hpp>

#include <cstdint>

#include "platform/scene/Component.h"

namespace platform {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

class Camera : public Component {
  public:
    enum class Projection { Perspective, Orthographic };
    enum class Clear { Color, Depth, Nothing };

    Projection projection = Projection::Perspective;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view height in world units
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    uint32_t cullingMask = 0xFFFFFFFFu;
    float depth = 0.0f;  // cameras draw in increasing depth
    Clear clear = Clear::Color;
    glm::vec4 background{0.05f, 0.05f, 0.1f, 1.0f};
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, w, h in screen fractions

    // Pixel size of the target; defaults to the device screen.
    glm::vec2 PixelSize() const;
    float Aspect() const;
    glm::mat4 View() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjection() const { return ProjectionMatrix() * View(); }

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewportPoint) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewportPoint) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    bool Draws(int layer) const { return (cullingMask >> layer) & 1u; }

    Component* CloneFor(Node&) const override { return new Camera(*this); }
};

}  // namespace platform
