/*
 * Sizes a root canvas so that its reference resolution fits the screen, and places its node where
 * that size fills the view. ScaleFactor yields pixels per canvas unit, CanvasSize divides the
 * pixel size by it, and RootRect centres the result on the node. PlaceRoot puts these together: it
 * writes the size into the RectTransform, then moves and scales the node for a camera or for an
 * overlay. Writes to the node's position, rotation and scale are skipped when nothing changed, so
 * PlaceRoot can be repeated cheaply.
 */
#include "platform/uikit/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/device/Device.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/uikit/UiLayout.h"

namespace platform {

bool Canvas::IsRootCanvas() const {
    const Node* node = GetNode();
    for (const Node* p = node ? node->Parent() : nullptr; p; p = p->Parent()) {
        if (p->GetComponent<Canvas>()) return false;
    }
    return true;
}

// A nested canvas takes the scale of its root, so the whole tree shares one unit. With the 720 x
// 1560 reference, matchWidthOrHeight 0 and 1080 x 1920 pixels, the width gives 1.5 but the height
// only 1.23; 1.5 would leave 1280 units of height, so 1.23 is returned and the canvas becomes
// 877.5 x 1560.
float Canvas::ScaleFactor() const {
    const Node* node = GetNode();
    if (!IsRootCanvas()) {
        for (const Node* p = node ? node->Parent() : nullptr; p; p = p->Parent()) {
            if (auto* c = p->GetComponent<Canvas>(); c && c->IsRootCanvas()) return c->ScaleFactor();
        }
    }
    ScreenSize s = Screen();
    glm::vec2 px{static_cast<float>(s.width), static_cast<float>(s.height)};
    if (const Camera* cam = RenderCamera()) px = cam->PixelSize();
    // Zero or negative sizes have no usable logarithm and would divide by zero below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || px.x <= 0 || px.y <= 0) return 1.0f;
    float w = std::log2(px.x / referenceResolution.x);
    float h = std::log2(px.y / referenceResolution.y);
    const float scale = std::exp2(w + (h - w) * matchWidthOrHeight);
    // A screen shorter than the reference's shape (a 16:9 phone, a browser's page under its
    // bars) still holds the whole reference height: the canvas widens instead, since the
    // screens are laid out for that height. A pixel short is a window's rounding, not a shape.
    const float fitHeight = px.y / referenceResolution.y;
    return referenceResolution.y * (scale - fitHeight) > 1.0f ? fitHeight : scale;
}

glm::vec2 Canvas::CanvasSize() const {
    ScreenSize s = Screen();
    glm::vec2 px{static_cast<float>(s.width), static_cast<float>(s.height)};
    if (const Camera* cam = RenderCamera()) px = cam->PixelSize();
    return px / ScaleFactor();
}

UiRect Canvas::RootRect() const {
    glm::vec2 size = CanvasSize();
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

Camera* Canvas::RenderCamera() const {
    // The search starts at the canvas's own node, so a camera on that same node counts too.
    for (const Node* p = GetNode(); p; p = p->Parent()) {
        if (auto* cam = p->GetComponent<Camera>()) return cam;
    }
    return nullptr;
}

namespace {

bool Near(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = glm::abs(a - b);
    // The tolerance grows with the coordinates, as float rounding does: 0.00001 near the origin,
    // 0.01 at 1000.
    const float tolerance =
        1e-5f * std::max(1.0f, std::max(std::abs(b.x), std::max(std::abs(b.y), std::abs(b.z))));
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

// Moves and turns a node in the world only where it is not there already: every write marks
// the whole subtree's transforms for recomputation.
void PlaceInWorld(Node* node, const glm::vec3& position, const glm::quat* rotation) {
    if (!Near(node->Position(), position)) node->SetPosition(position);
    if (rotation) {
        const glm::quat q = node->Rotation();
        // A quaternion and its negation are the same turn, hence the absolute value of the dot
        // product.
        if (std::abs(glm::dot(q, *rotation)) < 1.0f - 1e-7f) node->SetRotation(*rotation);
    }
}

}  // namespace

void Canvas::OnAttach() { RegisterCanvas(this); }

void Canvas::OnDestroy() { UnregisterCanvas(this); }

void Canvas::PlaceRoot() {
    Node* node = GetNode();
    if (!node || !IsRootCanvas()) return;
    glm::vec2 size = CanvasSize();
    if (auto* rt = node->GetComponent<RectTransform>()) {
        rt->SetSizeDelta(size);
        rt->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
        rt->SetPivot(glm::vec2(0.5f));
    }
    Camera* cam = RenderCamera();
    if (!cam) {
        // Overlay: canvas units straight onto screen pixels.
        ScreenSize s = Screen();
        PlaceInWorld(node, {s.width * 0.5f, s.height * 0.5f, 0.0f}, nullptr);
        const float scale = ScaleFactor();
        if (node->LocalScale() != glm::vec3(scale)) node->SetLocalScale(scale);
        return;
    }
    float viewHeight = 0.0f;
    float d = planeDistance;
    if (cam->projection == Camera::Projection::Orthographic) {
        viewHeight = cam->orthographicSize * 2.0f;
        // An orthographic view is equally high at any distance, so the middle of the clip range
        // serves when planeDistance falls outside it.
        if (d <= cam->nearClip || d >= cam->farClip) d = (cam->nearClip + cam->farClip) * 0.5f;
    } else {
        if (d <= cam->nearClip || d >= cam->farClip)
            d = cam->nearClip + (cam->farClip - cam->nearClip) * 0.1f;
        // The height seen at distance d: a 60 degree field of view at 100 units shows about 115.5
        // units, so a 1560 unit canvas gets a scale near 0.074.
        viewHeight = 2.0f * d * std::tan(glm::radians(cam->fieldOfView) * 0.5f);
    }
    const Node* camNode = cam->GetNode();
    glm::vec3 local = camNode == node ? glm::vec3(0.0f) : glm::vec3(0.0f, 0.0f, d);
    // A canvas elsewhere in the tree is placed in world space, a direct child of the camera in
    // local space. One on the camera's own node is only scaled, since moving it would move the
    // camera.
    if (camNode != node && node->Parent() != camNode) {
        const glm::quat rotation = camNode->Rotation();
        PlaceInWorld(node, camNode->TransformPoint({0.0f, 0.0f, d}), &rotation);
    } else if (camNode != node) {
        if (node->LocalPosition() != local) node->SetLocalPosition(local);
        const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
        if (node->LocalRotation() != identity) node->SetLocalRotation(identity);
    }
    float scale = size.y > 0 ? viewHeight / size.y : 1.0f;
    if (node->LocalScale() != glm::vec3(scale)) node->SetLocalScale(scale);
}

Canvas* AttachRootCanvas(Node* node) {
    if (!node) return nullptr;
    if (auto* existing = node->GetComponent<Canvas>()) return existing;
    // Added before PlaceRoot runs, which writes the canvas size only when a RectTransform is
    // there.
    if (!node->GetComponent<RectTransform>()) node->AddComponent<RectTransform>();
    auto* canvas = node->AddComponent<Canvas>();
    canvas->PlaceRoot();
    return canvas;
}

}  // namespace platform
