#pragma once
// The quads of an interface image: simple, nine-sliced (the sprite's border in canvas
// units), or filled horizontally, vertically or radially (a fan from the centre).

#include <glm/glm.hpp>

#include "platform/render/gl/UiBatch.h"

namespace platform {
class Image;
struct UiRect;
}  // namespace platform

namespace platform::gl {

class TextureCache;

// Adds `img` in `rect` under model matrix `m`. `forMask`: the stencil shape of a mask (drawn
// even when transparent, not counted as a graphic).
void AddImage(const Image& img, const glm::mat4& m, const UiRect& rect, UiState& st, UiBatch& batch,
              TextureCache& textures, RenderStats& stats, bool forMask = false);

}  // namespace platform::gl
