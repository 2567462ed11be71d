/*
 * Turns a node's placement and the camera settings into view and projection matrices, and maps
 * points between world, viewport and screen space. World and viewport points convert through the
 * matrices. Screen conversions add only the viewport rectangle's offset and size, so the
 * world-to-screen pair simply chains the two steps. Nothing is cached, so changed settings count
 * from the next call.
 */
#include "platform/scene/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/device/Device.h"
#include "platform/scene/Node.h"

namespace platform {

glm::vec2 Camera::PixelSize() const {
    ScreenSize s = Screen();
    return {s.width * viewport.z, s.height * viewport.w};
}

float Camera::Aspect() const {
    glm::vec2 size = PixelSize();
    // A viewport with no height gives 1 rather than a division by zero. On a 1920x1080 screen, a
    // viewport 0.5 wide and 1 high gives 960 / 1080, about 0.89.
    return size.y > 0.0f ? size.x / size.y : 1.0f;
}

glm::mat4 Camera::View() const {
    // The inverse of the camera's placement, without its scale.
    const Node* node = GetNode();
    if (!node) return glm::mat4(1.0f);
    glm::mat4 placement =
        glm::translate(glm::mat4(1.0f), node->Position()) * glm::mat4_cast(node->Rotation());
    return glm::inverse(placement);
}

glm::mat4 Camera::ProjectionMatrix() const {
    // Left-handed: the camera looks along its +z, as every authored camera angle assumes.
    if (projection == Projection::Orthographic) {
        float h = orthographicSize;
        float w = h * Aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClip, farClip);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 view = View() * glm::vec4(world, 1.0f);
    glm::vec4 clip = ProjectionMatrix() * view;
    // In perspective, w is the depth along the view, so a point level with the camera cannot be
    // divided and maps to the centre.
    if (clip.w == 0.0f) return {0.5f, 0.5f, view.z};
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& vp) const {
    // vp.z is the distance in front of the camera.
    glm::mat4 invProj = glm::inverse(ProjectionMatrix());
    glm::vec2 ndc{vp.x * 2.0f - 1.0f, vp.y * 2.0f - 1.0f};
    glm::vec3 viewPoint;
    if (projection == Projection::Orthographic) {
        glm::vec4 p = invProj * glm::vec4(ndc, 0.0f, 1.0f);
        viewPoint = glm::vec3(p.x / p.w, p.y / p.w, vp.z);
    } else {
        glm::vec4 farPoint = invProj * glm::vec4(ndc, 1.0f, 1.0f);
        glm::vec3 dir = glm::vec3(farPoint) / farPoint.w;
        // Scales the ray through the far plane until its z equals the requested depth: (200, 0,
        // 1000) at depth 10 becomes (2, 0, 10).
        viewPoint = dir * (vp.z / dir.z);
    }
    return glm::vec3(glm::inverse(View()) * glm::vec4(viewPoint, 1.0f));
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    ScreenSize s = Screen();
    glm::vec2 size = PixelSize();
    float x0 = viewport.x * s.width;
    float y0 = viewport.y * s.height;
    return {size.x > 0 ? (screen.x - x0) / size.x : 0.0f, size.y > 0 ? (screen.y - y0) / size.y : 0.0f,
            screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& vp) const {
    ScreenSize s = Screen();
    glm::vec2 size = PixelSize();
    return {viewport.x * s.width + vp.x * size.x, viewport.y * s.height + vp.y * size.y, vp.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    // Two depths one unit apart give a direction in both projections, and the ray starts on the
    // near plane.
    glm::vec3 nearPoint = ScreenToWorldPoint({screen, nearClip});
    glm::vec3 farPoint = ScreenToWorldPoint({screen, nearClip + 1.0f});
    return Ray{nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace platform
