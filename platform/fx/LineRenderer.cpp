/*
 * Turns a list of positions into ribbon points with width, colour and u. The setters only edit
 * fields; BuildPoints starts afresh on each call, moving the points to world space and closing the
 * loop before it measures the line. Fewer than two positions give an empty result.
 */
#include "platform/fx/LineRenderer.h"

#include <algorithm>

#include "platform/scene/Node.h"

namespace platform::fx {

void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    if (index >= 0 && index < PositionCount()) positions[static_cast<size_t>(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return glm::vec3(0.0f);
    return positions[static_cast<size_t>(index)];
}

void LineRenderer::SetWidth(float start, float end) {
    // Reset so that start and end are the actual widths, not scaled by an earlier multiplier.
    widthMultiplier = 1.0f;
    widthCurve = Curve::Linear(start, end);
}

void LineRenderer::SetColors(glm::vec4 start, glm::vec4 end) { colorGradient = Gradient::Linear(start, end); }

void LineRenderer::BuildPoints(std::vector<StripPoint>& out) const {
    out.clear();
    if (positions.size() < 2) return;
    glm::mat4 toWorld = (!useWorldSpace && GetNode()) ? GetNode()->LocalToWorld() : glm::mat4(1.0f);
    for (const glm::vec3& p : positions) out.push_back({glm::vec3(toWorld * glm::vec4(p, 1.0f))});
    // Added before the lengths are summed, so the closing segment takes its own share of width and
    // colour.
    if (loop) out.push_back(out.front());
    AssignU(out, textureMode);
    // Width and colour follow the share of the length, not the point index.
    float total = 0.0f;
    for (size_t i = 1; i < out.size(); ++i) total += glm::length(out[i].position - out[i - 1].position);
    float run = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        if (i > 0) run += glm::length(out[i].position - out[i - 1].position);
        // Segments of 1 and 3 put the middle point at 0.25. If the points coincide, the index
        // stands in and avoids dividing by zero.
        float t = total > 0.0f ? run / total : static_cast<float>(i) / static_cast<float>(out.size() - 1);
        out[i].width = widthMultiplier * widthCurve.Evaluate(t);
        out[i].color = colorGradient.Evaluate(t);
    }
}

}  // namespace platform::fx
