#pragma once
// Conversions between world points, screen pixels (origin bottom-left) and points inside an
// interface rectangle, through the camera that draws the canvas (null: an overlay canvas,
// whose world units are screen pixels).

#include <glm/glm.hpp>

#include "platform/uikit/RectTransform.h"

namespace platform {

class Camera;
class Node;

// The camera that draws the root canvas above `node`; null for an overlay canvas or a node
// outside any canvas.
Camera* UiCameraOf(const Node* node);

glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& world);
// Where the ray through `screen` meets the plane of `rectNode`, in world space; false when
// the ray runs along the plane.
bool ScreenPointToWorldPointInRectangle(const Node* rectNode, glm::vec2 screen, const Camera* camera,
                                        glm::vec3& world);
// The ray through a screen point (an overlay canvas: straight into the screen).
struct Ray;
Ray ScreenRay(glm::vec2 screen, const Camera* camera);
// Where a ray meets the plane of `rectNode`, in the node's own space.
bool RayToLocalPointInRectangle(const Node* rectNode, const Ray& ray, glm::vec2& local);
// The same point in the node's own space (the space of RectTransform::RectOf).
bool ScreenPointToLocalPointInRectangle(const Node* rectNode, glm::vec2 screen, const Camera* camera,
                                        glm::vec2& local);
bool RectangleContainsScreenPoint(const Node* rectNode, glm::vec2 screen, const Camera* camera);

// The centre of a node's rectangle in world space, and on the screen.
glm::vec3 RectWorldCenter(const Node* node);
glm::vec2 RectScreenCenter(const Node* node, const Camera* camera);

// A node's rectangle in the space of another node (both under one canvas): the bounds of
// its four corners.
UiRect RectInSpaceOf(const Node* node, const Node* space);

}  // namespace platform
