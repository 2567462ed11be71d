#pragma once
// Text: a label's glyph quads (its layout is cached by the label), and the immediate-mode
// screen texts of one frame (the frame-rate meter), laid out again only when they change.

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/TextLayout.h"
#include "platform/render/gl/UiBatch.h"

namespace platform {
class Text;
struct UiRect;
}  // namespace platform

namespace platform::gl {

class TextureCache;

void AddText(const Text& text, const glm::mat4& m, const UiRect& rect, UiState& st, UiBatch& batch,
             TextureCache& textures, RenderStats& stats);

class ScreenTexts {
  public:
    // For the next Draw only; rect is x, y from the top-left corner, width, height in pixels.
    void Add(const std::string& text, glm::vec4 rect, glm::vec4 color, float size);
    // Draws this frame's texts over everything, in pixels of a screen `height` tall.
    void Draw(const glm::mat4& pixels, int height, UiBatch& batch, TextureCache& textures);

  private:
    struct Slot {
        std::string text;
        glm::vec4 rect{0.0f};
        glm::vec4 color{1.0f};
        float size = 0.0f;
        // What `layout` was made of.
        TextLayout layout;
        std::string laidText;
        glm::vec2 laidRect{-1.0f};
        float laidSize = -1.0f;
        uint64_t laidGeneration = ~0ull;
    };
    std::vector<Slot> slots_;  // slots are reused from frame to frame
    size_t used_ = 0;
};

}  // namespace platform::gl
