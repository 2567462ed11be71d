/*
 * Turns a path of points into ribbon geometry in two passes: AssignU stores the distance travelled
 * in each point's u, and BuildStrip copies that u into both vertices of the point, so it has to be
 * set first.
 */
#include "platform/fx/Strip.h"

namespace platform::fx {

void AssignU(std::vector<StripPoint>& points, TextureMode mode) {
    float total = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0) total += glm::length(points[i].position - points[i - 1].position);
        points[i].u = total;
    }
    // Points at distances 0, 1 and 4 keep those values when tiled and become 0, 0.25 and 1 when
    // stretched. A path of zero length skips the division.
    if (mode == TextureMode::Stretch && total > 0.0f) {
        for (auto& p : points) p.u /= total;
    }
}

void BuildStrip(const std::vector<StripPoint>& points, const StripView& view, std::vector<StripVertex>& out) {
    size_t n = points.size();
    if (n < 2) return;
    glm::vec3 lastSide{0.0f};
    for (size_t i = 0; i < n; ++i) {
        const StripPoint& p = points[i];
        // An end point stands in for its missing neighbour, so its tangent covers one segment
        // instead of two.
        glm::vec3 a = points[i > 0 ? i - 1 : 0].position;
        glm::vec3 b = points[i + 1 < n ? i + 1 : n - 1].position;
        glm::vec3 tangent = b - a;
        glm::vec3 toEye = view.orthographic ? -view.forward : view.eye - p.position;
        glm::vec3 side = glm::cross(tangent, toEye);
        float len = glm::length(side);
        if (len > 1e-8f) {
            side /= len;
            lastSide = side;
        } else {
            // Along the view direction or a repeated point: keep the last good side.
            side = lastSide;
        }
        glm::vec3 half = side * (p.width * 0.5f);
        out.push_back({p.position - half, {p.u, 0.0f}, p.color});
        out.push_back({p.position + half, {p.u, 1.0f}, p.color});
    }
}

}  // namespace platform::fx
