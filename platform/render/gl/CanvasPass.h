#pragma once
// A root canvas: its tree in hierarchy order (later siblings above earlier ones), images,
// texts, masks and the canvas's own effects; nested canvases with their own sorting after
// the rest of their root, by sorting order.

#include <glm/glm.hpp>

#include <utility>
#include <vector>

#include "platform/render/gl/StripPass.h"
#include "platform/render/gl/UiBatch.h"
#include "platform/uikit/RectTransform.h"

namespace platform {
class Canvas;
class Node;
}  // namespace platform

namespace platform::gl {

class TextureCache;

class CanvasPass {
  public:
    void Init(UiBatch& batch, TextureCache& textures, StripPass& ribbons, RenderStats& stats);
    void Draw(Canvas& canvas, const glm::mat4& viewProj, uint32_t cullingMask);

  private:
    void DrawNode(Node* node, const UiRect& rect, UiState& st, bool entering);
    void AddEffects(Node& node, UiState& st);

    UiBatch* batch_ = nullptr;
    TextureCache* textures_ = nullptr;
    StripPass* ribbons_ = nullptr;
    RenderStats* stats_ = nullptr;
    std::vector<std::pair<Canvas*, UiRect>> sorted_;  // nested sorted canvases met in the walk
    std::vector<fx::StripPoint> points_;
};

}  // namespace platform::gl
