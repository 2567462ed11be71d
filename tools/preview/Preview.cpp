/*
 * Renders one template to pixels. RenderTemplate loads it, empties the shared SceneGraph, builds a
 * stage with a camera and an instance of the template, renders once offscreen and reads the image
 * back. IsInterface examines the prototype to choose the orthographic canvas setup or the
 * perspective one, and Bounds measures a model so that the camera can be placed. Since the graph
 * is emptied, a caller cannot keep nodes of its own in it across the call.
 */
#include "Preview.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <functional>

#include "platform/assets/Template.h"
#include "platform/device/Device.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLayout.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/RectTransform.h"

namespace preview {
namespace {

using namespace platform;

// Searches depth first and stops at the first hit, so one Canvas or RectTransform at any depth
// makes the whole template an interface.
bool IsInterface(const Node& node) {
    if (node.GetComponent<Canvas>() || node.GetComponent<RectTransform>()) return true;
    for (const auto& c : node.Children()) {
        if (IsInterface(*c)) return true;
    }
    return false;
}

// Grows lo and hi over this node and its descendants. The caller starts with any false, so the
// first corner replaces the seed values and the origin is not pulled into the box.
void Bounds(const Node& node, glm::vec3& lo, glm::vec3& hi, bool& any) {
    if (auto* r = node.GetComponent<MeshRenderer>()) {
        glm::vec3 a, b;
        r->LocalBounds(a, b);
        for (int i = 0; i < 8; ++i) {
            // Each bit of i picks one axis: i = 5 (binary 101) gives b.x, a.y, b.z. All eight
            // corners are needed because rotation can make a different one the extreme.
            glm::vec3 corner((i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z);
            glm::vec3 w = node.TransformPoint(corner);
            lo = any ? glm::min(lo, w) : w;
            hi = any ? glm::max(hi, w) : w;
            any = true;
        }
    }
    for (const auto& c : node.Children()) Bounds(*c, lo, hi, any);
}

}  // namespace

bool RenderTemplate(const Options& options, ImagePixels& out, std::string& error) {
    SetScreen({options.width, options.height});
    if (!options.language.empty()) SetDefaultTextLanguage(options.language);
    auto tmpl = LoadTemplate(options.resourcePath);
    if (!tmpl) {
        error = "cannot load template " + options.resourcePath;
        return false;
    }
    SceneGraph& graph = SceneGraph::Instance();
    graph.Clear();
    Node* stage = graph.CreateRoot("Preview");
    Node* camNode = stage->AddChild("Camera");
    auto* cam = camNode->AddComponent<Camera>();
    cam->background = {0.09f, 0.1f, 0.16f, 1.0f};
    if (IsInterface(tmpl->Prototype())) {
        camNode->SetLayer(kLayerUI);
        cam->projection = Camera::Projection::Orthographic;
        cam->nearClip = -1000.0f;
        cam->farClip = 1000.0f;
        cam->cullingMask = ~LayerBit(kLayerHideUI);
        Node* canvas = camNode->AddChild("Canvas");
        canvas->SetLayer(kLayerUI);
        AttachRootCanvas(canvas);
        tmpl->Instantiate(canvas);
    } else {
        Node* model = tmpl->Instantiate(stage);
        glm::vec3 lo(0.0f), hi(0.0f);
        bool any = false;
        Bounds(*model, lo, hi, any);
        if (!any) {
            lo = glm::vec3(-1.0f);
            hi = glm::vec3(1.0f);
        }
        glm::vec3 centre = (lo + hi) * 0.5f;
        // Half the box diagonal, the radius of a sphere around the box. The floor keeps the clip
        // planes and the distance above zero for a model of no size.
        float radius = std::max(0.01f, glm::length(hi - lo) * 0.5f);
        cam->fieldOfView = 40.0f;
        cam->nearClip = radius * 0.05f;
        cam->farClip = radius * 20.0f;
        cam->cullingMask = ~(LayerBit(kLayerHideUI));
        camNode->SetEulerAngles({20.0f, -20.0f, 0.0f});
        // A sphere fits a cone at radius / sin(half angle). A portrait picture narrows the angle:
        // at aspect 0.5 the half angle is 20 * 0.5 = 10 degrees, so fit is about 5.76 radii.
        float fit = radius / std::sin(glm::radians(cam->fieldOfView) * 0.5f * std::min(1.0f, cam->Aspect()));
        // Forward follows the angles set above, so they must come first; backing off along it
        // keeps the centre in mid-picture.
        camNode->SetPosition(centre - camNode->Forward() * fit * 1.05f);
    }
    std::string why;
    // The picture's size is the one asked for, whatever window the display allows.
    auto renderer = Renderer::Create(&why, RenderTarget::Offscreen);
    if (!renderer) {
        error = "no renderer: " + why;
        return false;
    }
    renderer->Render(graph);
    bool ok = renderer->ReadPixels(out);
    graph.Clear();
    if (!ok) error = "cannot read the picture back";
    return ok;
}

}  // namespace preview
