#pragma once
// A canvas: the root of a tree of interface drawables. A root canvas (one with no canvas
// above it) scales the reference resolution to the screen and is drawn by the camera on its
// nearest ancestor node (in front of it, filling its view), or over everything when no
// camera is above it. A nested canvas groups its subtree; with overrideSorting it is drawn
// by its sortingOrder among the canvases of its root instead of in hierarchy order.

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/uikit/RectTransform.h"

namespace platform {

class Camera;

class Canvas : public Component {
  public:
    glm::vec2 referenceResolution{720.0f, 1560.0f};
    // 0: match the reference width (the canvas height follows the screen's shape); 1: match
    // the height; in between: blend (logarithmically, as scalers usually do). Whatever the
    // blend, a screen shorter than the reference's shape gets the whole reference height and a
    // wider canvas.
    float matchWidthOrHeight = 0.0f;
    bool overrideSorting = false;
    int sortingOrder = 0;
    // Distance of a camera canvas from its camera, in world units.
    float planeDistance = 100.0f;

    bool IsRootCanvas() const;
    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas size in canvas units (root canvases: the screen divided by the scale).
    glm::vec2 CanvasSize() const;
    // The root rectangle, centred on the canvas node.
    UiRect RootRect() const;
    // The camera that draws this root canvas; null for an overlay canvas.
    Camera* RenderCamera() const;
    // Places a root canvas node in front of its camera (or in screen pixels for an overlay);
    // what is already in place is left untouched.
    void PlaceRoot();

    void OnAttach() override;
    void OnDestroy() override;
    Component* CloneFor(Node&) const override { return new Canvas(*this); }
};

// Adds a root canvas (with its RectTransform) to a node, if it has none; returns it.
Canvas* AttachRootCanvas(Node* node);

}  // namespace platform
