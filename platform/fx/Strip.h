#pragma once
// Camera-facing ribbons: the geometry lines and trails are drawn with. Each point of the
// path becomes two vertices, half its width to either side, across the direction of the
// path as seen from the viewer.

#include <glm/glm.hpp>

#include <vector>

namespace platform::fx {

enum class TextureMode { Stretch, Tile };  // u over the whole length, or once per unit

struct StripPoint {
    glm::vec3 position{0.0f};  // world
    float width = 1.0f;
    glm::vec4 color{1.0f};
    float u = 0.0f;
};

struct StripVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// Where the ribbon is looked at from: a perspective eye, or an orthographic view direction.
struct StripView {
    glm::vec3 eye{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    bool orthographic = false;
};

// u along the path for a texture mode (distances in world units).
void AssignU(std::vector<StripPoint>& points, TextureMode mode);
// Two vertices per point (left then right, v 0 and 1); nothing for fewer than two points.
void BuildStrip(const std::vector<StripPoint>& points, const StripView& view, std::vector<StripVertex>& out);

}  // namespace platform::fx
