#pragma once
// Touch hits on interface graphics. A canvas takes touches through its GraphicRaycaster:
// the graphics below it (down to a nested canvas with a raycaster of its own) can be hit
// while it is enabled, so disabling a screen's raycaster cuts the screen off from input.
// A graphic is hit when it takes hits (raycastTarget), is enabled and drawn (active, not on
// the "HideUI" layer, on a layer its camera draws), the point lies in its rectangle and in
// every mask above it. Of several hits the one drawn last (topmost) wins.

#include <glm/glm.hpp>

#include <vector>

#include "platform/scene/Component.h"

namespace platform {

class Camera;
class Graphic;
class Node;

class GraphicRaycaster : public Component {
  public:
    Component* CloneFor(Node&) const override { return new GraphicRaycaster(*this); }
};

struct UiHit {
    Node* node = nullptr;
    Graphic* graphic = nullptr;
    const Camera* camera = nullptr;
    int order = -1;  // position in draw order; higher is drawn later
};

// The topmost graphic under a screen point (pixels, origin bottom-left); false when none.
bool RaycastUi(glm::vec2 screen, UiHit& hit);
// Every graphic under the point, topmost first.
void RaycastAllUi(glm::vec2 screen, std::vector<UiHit>& hits);

// Adds a raycaster to a node if it has none; returns it.
GraphicRaycaster* AttachRaycaster(Node* node);

}  // namespace platform
