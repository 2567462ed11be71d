/*
 * Turns screen points into rays, meets them with the plane of a node's rectangle and converts the
 * result to the node's own space, where it can be compared with RectOf. The screen-point functions
 * build on ScreenRay and RayToWorld, so camera and overlay canvases share one path. Functions
 * returning bool leave their output unset on failure, so callers must check the result first.
 */
#include "platform/uikit/UiGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/uikit/Canvas.h"

namespace platform {

Camera* UiCameraOf(const Node* node) {
    const Canvas* root = nullptr;
    for (const Node* n = node; n; n = n->Parent()) {
        // Keeps overwriting on the way up, so with nested canvases the topmost one decides.
        if (auto* c = n->GetComponent<Canvas>()) root = c;
    }
    return root ? root->RenderCamera() : nullptr;
}

glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& world) {
    if (!camera) return {world.x, world.y};
    glm::vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

Ray ScreenRay(glm::vec2 screen, const Camera* camera) {
    if (camera) return camera->ScreenPointToRay(screen);
    Ray ray;
    // Starts far in front and runs along +z, so x and y of the hit equal the screen point on an
    // unrotated overlay rectangle.
    ray.origin = {screen.x, screen.y, -1000.0f};
    ray.direction = {0.0f, 0.0f, 1.0f};
    return ray;
}

namespace {

// The plane passes through the node's origin, with its local z axis as normal. For a plane at z =
// 0 and a ray from z = -1000 along +z, t is 1000.
bool RayToWorld(const Node* rectNode, const Ray& ray, glm::vec3& world) {
    const glm::mat4& m = rectNode->LocalToWorld();
    glm::vec3 origin(m[3]);
    glm::vec3 normal = glm::normalize(glm::vec3(m[2]));
    float denom = glm::dot(normal, ray.direction);
    // Nearly parallel: dividing would give a huge or infinite distance.
    if (std::abs(denom) < 1e-6f) return false;
    float t = glm::dot(origin - ray.origin, normal) / denom;
    world = ray.origin + ray.direction * t;
    return true;
}

}  // namespace

bool ScreenPointToWorldPointInRectangle(const Node* rectNode, glm::vec2 screen, const Camera* camera,
                                        glm::vec3& world) {
    if (!rectNode) return false;
    return RayToWorld(rectNode, ScreenRay(screen, camera), world);
}

bool RayToLocalPointInRectangle(const Node* rectNode, const Ray& ray, glm::vec2& local) {
    glm::vec3 world;
    if (!rectNode || !RayToWorld(rectNode, ray, world)) return false;
    glm::vec3 p = rectNode->InverseTransformPoint(world);
    local = {p.x, p.y};
    return true;
}

bool ScreenPointToLocalPointInRectangle(const Node* rectNode, glm::vec2 screen, const Camera* camera,
                                        glm::vec2& local) {
    glm::vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rectNode, screen, camera, world)) return false;
    glm::vec3 p = rectNode->InverseTransformPoint(world);
    local = {p.x, p.y};
    return true;
}

bool RectangleContainsScreenPoint(const Node* rectNode, glm::vec2 screen, const Camera* camera) {
    glm::vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rectNode, screen, camera, local)) return false;
    return RectTransform::RectOf(rectNode).Contains(local);
}

glm::vec3 RectWorldCenter(const Node* node) {
    if (!node) return glm::vec3(0.0f);
    glm::vec2 c = RectTransform::RectOf(node).Center();
    return node->TransformPoint({c.x, c.y, 0.0f});
}

glm::vec2 RectScreenCenter(const Node* node, const Camera* camera) {
    return WorldToScreenPoint(camera, RectWorldCenter(node));
}

UiRect RectInSpaceOf(const Node* node, const Node* space) {
    if (!node || !space) return {};
    UiRect r = RectTransform::RectOf(node);
    glm::mat4 m = space->WorldToLocal() * node->LocalToWorld();
    // Starts inside out so the first corner sets both bounds.
    glm::vec2 lo(1e30f), hi(-1e30f);
    // Two opposite corners would not do under rotation: a 100 by 100 square turned 45 degrees
    // needs bounds about 141 wide.
    const glm::vec2 corners[4] = {r.Min(), {r.x + r.width, r.y}, {r.x, r.y + r.height}, r.Max()};
    for (const auto& c : corners) {
        glm::vec4 p = m * glm::vec4(c, 0.0f, 1.0f);
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace platform
