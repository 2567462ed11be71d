#pragma once
// Draws a primitive mesh with a material on its node. The material is shared; colour and
// texture can be overridden for this renderer alone.

#include <memory>
#include <optional>
#include <string>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace platform {

class MeshRenderer : public Component {
  public:
    PrimitiveSpec mesh;
    std::shared_ptr<Material> material = std::make_shared<Material>();
    std::optional<glm::vec4> colorOverride;
    std::optional<std::string> textureOverride;  // resource path

    // The material's name as the game reads it from a renderer: "<name> (Instance)".
    std::string MaterialName() const;
    void SetSharedMaterial(std::shared_ptr<Material> m) { material = std::move(m); }

    // Local-space bounds of the mesh (built once per distinct spec).
    void LocalBounds(glm::vec3& lo, glm::vec3& hi) const;

    Component* CloneFor(Node&) const override { return new MeshRenderer(*this); }

    // The cache key of the mesh (the renderer reuses uploads across equal specs).
    const std::string& MeshKey() const;

  private:
    mutable std::string key_;
    mutable PrimitiveSpec keyed_;
    mutable bool keyValid_ = false;
};

}  // namespace platform
