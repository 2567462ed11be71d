#pragma once
// A ribbon left behind a moving node: a point is laid whenever the node has moved at least
// `minVertexDistance` from the last one, each point lives `time` seconds, and width and
// colour follow a point's age (0 at the node, 1 at the end of its life), so the tail thins
// and fades. The ribbon always runs from the node's current position. Points are laid only
// while both the trail's own `emitting` flag and the global trail switch are on; points
// already laid age out either way.

#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "platform/core/RingQueue.h"
#include "platform/fx/Curve.h"
#include "platform/fx/FxRuntime.h"
#include "platform/fx/Strip.h"
#include "platform/render/Material.h"

namespace platform::fx {

class TrailRenderer : public FxComponent {
  public:
    TrailRenderer() : FxComponent(Phase::Follow) {}

    float time = 5.0f;  // seconds a point lives
    float minVertexDistance = 0.1f;
    float widthMultiplier = 1.0f;
    Curve widthCurve;  // over age 0..1; empty: 1
    Gradient colorGradient;
    TextureMode textureMode = TextureMode::Stretch;
    std::shared_ptr<Material> material;
    bool emitting = true;

    struct Point {
        glm::vec3 position{0.0f};
        double born = 0.0;
    };
    // Oldest first.
    const RingQueue<Point>& Points() const { return points_; }
    int PointCount() const { return static_cast<int>(points_.size()); }
    void Clear() { points_.clear(); }
    bool LaysPoints() const { return emitting && TrailEmission(); }

    // The ribbon from the node back along its points, with width, colour and u filled in.
    void BuildPoints(std::vector<StripPoint>& out) const;

    void Step(float dt) override;
    void OnBecameActive(bool first) override;
    Component* CloneFor(Node&) const override;

  private:
    RingQueue<Point> points_;
    double clock_ = 0.0;
};

}  // namespace platform::fx
