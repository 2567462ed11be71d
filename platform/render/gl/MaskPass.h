#pragma once
// Masks by stencil: a mask raises the stencil inside its image's shape (or its rectangle),
// its subtree draws where the stencil equals the new depth, and the same shape lowers it
// again afterwards, so the stencil is back at zero after every canvas.

#include "platform/render/gl/UiBatch.h"

namespace platform {
class Image;
class Node;
struct UiRect;
}  // namespace platform

namespace platform::gl {

class TextureCache;

void PushMask(Node* node, const UiRect& rect, const Image* image, UiState& st, bool showGraphic,
              UiBatch& batch, TextureCache& textures, RenderStats& stats);
void PopMask(Node* node, const UiRect& rect, const Image* image, UiState& st, UiBatch& batch,
             TextureCache& textures, RenderStats& stats);

}  // namespace platform::gl
