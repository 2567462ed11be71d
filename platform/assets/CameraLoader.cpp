// The "camera" component kind: cameras belong to the scene, below every other module.

#include <nlohmann/json.hpp>

#include "platform/assets/Template.h"
#include "platform/assets/TemplateFields.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Layers.h"

namespace platform {
namespace {

using nlohmann::json;

// Fills a local Camera and attaches it only once everything was read, so a failed load leaves the
// node without a half-set camera.
bool LoadCamera(Node& node, const json& j, TemplateContext&, std::string& error) {
    Camera cam;
    if (!ReadChoice<Camera::Projection>(j, "projection",
                                        {{"perspective", Camera::Projection::Perspective},
                                         {"orthographic", Camera::Projection::Orthographic}},
                                        cam.projection, error) ||
        !ReadChoice<Camera::Clear>(j, "clear",
                                   {{"color", Camera::Clear::Color},
                                    {"depth", Camera::Clear::Depth},
                                    {"nothing", Camera::Clear::Nothing}},
                                   cam.clear, error) ||
        !ReadColor(j, "background", cam.background, error)) {
        return false;
    }
    // An absent key keeps the Camera's own default. A value of the wrong type throws, and the
    // template reader catches that and reports it for this component.
    cam.fieldOfView = j.value("fov", cam.fieldOfView);
    cam.orthographicSize = j.value("size", cam.orthographicSize);
    cam.nearClip = j.value("near", cam.nearClip);
    cam.farClip = j.value("far", cam.farClip);
    cam.depth = j.value("depth", cam.depth);
    if (auto it = j.find("layers"); it != j.end()) {
        // A given list replaces the default mask, so an empty list leaves no layer set; [0, 5]
        // gives LayerBit(0) | LayerBit(5).
        cam.cullingMask = 0;
        for (const auto& l : *it) {
            // An entry is a layer number or a name. Anything else makes get throw.
            int layer = l.is_number_integer() ? l.get<int>() : NameToLayer(l.get<std::string>());
            if (layer < 0) {
                error = "unknown layer " + l.dump();
                return false;
            }
            cam.cullingMask |= LayerBit(layer);
        }
    }
    node.AddComponent<Camera>(cam);
    return true;
}

}  // namespace

// Called by Loaders() in Template.cpp on its first use.
void RegisterCameraComponentLoader() { RegisterComponentLoader("camera", LoadCamera); }

}  // namespace platform
