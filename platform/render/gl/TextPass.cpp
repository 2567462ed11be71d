/*
 * Turns laid-out text into glyph quads in the shared batch, for interface labels and for screen
 * texts queued during a frame. Layout comes before the glyph upload, and the upload before the
 * quads are drawn, so that new glyphs are in the texture.
 */
#include "platform/render/gl/TextPass.h"

#include "platform/render/gl/GlTextures.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"

namespace platform::gl {

void AddText(const Text& text, const glm::mat4& m, const UiRect& rect, UiState& st, UiBatch& batch,
             TextureCache& textures, RenderStats& stats) {
    if (text.text.empty() || text.color.a <= 0.0f) return;
    ++stats.graphics;
    const TextLayout& layout = text.Layout(rect.Size(), st.pixelScale);
    if (textures.GlyphsChanged()) {
        // Queued quads are drawn with the old glyph texture before it is updated.
        batch.Flush(st);
        textures.UploadGlyphs();
    }
    // Zero keeps the current sprite texture; glyphs use another unit, so text needn't break the
    // batch.
    batch.Use(0, text.maskable, st);
    glm::vec2 origin = rect.Min();
    for (const GlyphQuad& q : layout.quads) {
        // A glyph's own colour still fades with the label: alpha 0.5 times 0.5 gives 0.25.
        glm::vec4 color = q.ownColor ? glm::vec4(glm::vec3(q.color), q.color.a * text.color.a) : text.color;
        batch.Quad(m, origin + q.p0, origin + q.p1, q.uv0, q.uv1, color, UiMode::Glyph);
    }
}

void ScreenTexts::Add(const std::string& text, glm::vec4 rect, glm::vec4 color, float size) {
    if (used_ == slots_.size()) slots_.emplace_back();
    Slot& s = slots_[used_++];
    s.text = text;  // assigned into the slot's own buffer
    s.rect = rect;
    s.color = color;
    s.size = size;
}

void ScreenTexts::Draw(const glm::mat4& pixels, int height, UiBatch& batch, TextureCache& textures) {
    if (used_ == 0) return;
    UiState st{pixels, ~0u, 1.0f, 0};
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    batch.Begin(pixels);
    for (size_t i = 0; i < used_; ++i) {
        Slot& s = slots_[i];
        glm::vec2 box{s.rect.z, s.rect.w};
        // A new atlas generation also forces a layout, since the cached texture coordinates belong
        // to the old one.
        if (s.text != s.laidText || s.size != s.laidSize || box != s.laidRect ||
            GlyphAtlas().generation != s.laidGeneration) {
            TextStyle style;
            style.fontSize = s.size;
            s.layout = LayoutText(s.text, style, box);
            s.laidText = s.text;
            s.laidSize = s.size;
            s.laidRect = box;
            s.laidGeneration = s.layout.generation;
        }
        if (textures.GlyphsChanged()) {
            batch.Flush(st);
            textures.UploadGlyphs();
        }
        batch.Use(0, true, st);
        // Flips y to a bottom-left origin: height 1080, y 10 and box height 20 give 1050.
        glm::vec2 origin{s.rect.x, static_cast<float>(height) - s.rect.y - s.rect.w};
        for (const GlyphQuad& q : s.layout.quads) {
            batch.Quad(glm::mat4(1.0f), origin + q.p0, origin + q.p1, q.uv0, q.uv1, s.color, UiMode::Glyph);
        }
    }
    batch.Flush(st);
    // Slots keep their strings and layouts, so unchanged text at the same position in the queue is
    // not laid out again.
    used_ = 0;
}

}  // namespace platform::gl
