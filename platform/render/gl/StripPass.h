#pragma once
// Line and trail ribbons: two vertices per point of the path in the interface stream.

#include <epoxy/gl.h>

#include <vector>

#include "platform/fx/Strip.h"
#include "platform/render/gl/UiBatch.h"

namespace platform {
class Component;
struct Material;
}  // namespace platform

namespace platform::gl {

class TextureCache;

// Whether a component is a line or a trail.
bool IsStrip(const Component* c);
// The ribbon's points and material; false when it has fewer than two points.
bool StripPoints(const Component* c, std::vector<fx::StripPoint>& out, const Material*& material);
// The material's texture, else white.
GLuint StripTexture(const Material* material, TextureCache& textures);

class StripPass {
  public:
    void Add(const std::vector<fx::StripPoint>& points, const Material* material, const UiState& st,
             UiBatch& batch, RenderStats& stats);

  private:
    std::vector<fx::StripVertex> vertices_;  // kept between ribbons and frames
};

}  // namespace platform::gl
