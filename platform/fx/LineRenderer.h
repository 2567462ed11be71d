#pragma once
// A polyline drawn as a camera-facing ribbon: points in world space (or the node's local
// space), width and colour along the normalised length, the texture stretched over the
// line or tiled once per unit.

#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "platform/fx/Curve.h"
#include "platform/fx/Strip.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace platform::fx {

class LineRenderer : public Component {
  public:
    bool useWorldSpace = true;
    bool loop = false;  // joins the last point back to the first
    std::vector<glm::vec3> positions;
    float widthMultiplier = 1.0f;
    Curve widthCurve;  // over 0..1 of the length; empty: 1
    Gradient colorGradient;
    TextureMode textureMode = TextureMode::Stretch;
    std::shared_ptr<Material> material;  // none: plain white, transparent

    void SetPositionCount(int count);
    int PositionCount() const { return static_cast<int>(positions.size()); }
    // Out-of-range indices are ignored (reads give the origin).
    void SetPosition(int index, const glm::vec3& p);
    glm::vec3 GetPosition(int index) const;
    void SetWidth(float start, float end);
    void SetColors(glm::vec4 start, glm::vec4 end);

    // The ribbon's points in world space with width, colour and u filled in.
    void BuildPoints(std::vector<StripPoint>& out) const;

    Component* CloneFor(Node&) const override { return new LineRenderer(*this); }
};

}  // namespace platform::fx
