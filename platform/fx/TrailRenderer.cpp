/*
 * Step expires old points and lays new ones against the trail's own clock; BuildPoints turns the
 * survivors into strip points, newest first, and lets AssignU fill in u.
 */
#include "platform/fx/TrailRenderer.h"

#include <algorithm>

#include "platform/scene/Node.h"

namespace platform::fx {

void TrailRenderer::Step(float dt) {
    clock_ += dt;
    while (!points_.empty() && clock_ - points_.front().born >= time - 1e-6) points_.pop_front();
    if (!GetNode() || !LaysPoints()) return;
    glm::vec3 here = GetNode()->Position();
    if (points_.empty() || glm::length(here - points_.back().position) >= minVertexDistance) {
        points_.push_back({here, clock_});
    }
}

void TrailRenderer::OnBecameActive(bool) {
    // A trail never streaks across from where the node was before it went away.
    points_.clear();
}

Component* TrailRenderer::CloneFor(Node&) const {
    auto* copy = new TrailRenderer(*this);
    // Birth times are readings of clock_, so points and clock are reset together.
    copy->points_.clear();
    copy->clock_ = 0.0;
    return copy;
}

void TrailRenderer::BuildPoints(std::vector<StripPoint>& out) const {
    out.clear();
    if (points_.empty() || !GetNode()) return;
    float life = std::max(time, 1e-6f);
    auto add = [&](glm::vec3 p, double born) {
        // With a time of 5, a point born 2 seconds ago gets age 0.4.
        float age = std::clamp(static_cast<float>((clock_ - born) / life), 0.0f, 1.0f);
        out.push_back({p, widthMultiplier * widthCurve.Evaluate(age), colorGradient.Evaluate(age)});
    };
    glm::vec3 head = GetNode()->Position();
    // A head lying on the newest point is left out, as it would add a segment without length or
    // direction.
    if (glm::length(head - points_.back().position) > 1e-6f) add(head, clock_);
    for (size_t i = points_.size(); i-- > 0;) add(points_[i].position, points_[i].born);
    if (out.size() < 2) {
        out.clear();
        return;
    }
    AssignU(out, textureMode);
}

}  // namespace platform::fx
