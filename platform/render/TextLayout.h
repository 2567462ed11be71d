#pragma once
// Text layout: rich-text colour tags, bidirectional order (FriBidi), shaping (HarfBuzz) with
// font fallback over the Noto families (fontconfig), wrapping, alignment and best fit.
// Glyphs are rasterised (FreeType) into one shared alpha atlas that the renderer uploads.

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextStyle {
    float fontSize = 30.0f;   // in layout units (canvas units, or pixels for the overlay)
    float pixelScale = 1.0f;  // screen pixels per layout unit: glyphs are rasterised at the drawn size
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bestFit = false;
    int minSize = 10;
    float lineSpacing = 1.0f;
    bool richText = true;
    std::string language;  // BCP 47 ("ar", "ja"); empty: the default language

    bool operator==(const TextStyle&) const = default;
};

// One glyph's quad, in layout units relative to the rectangle's lower-left corner.
struct GlyphQuad {
    glm::vec2 p0{0.0f};  // lower-left
    glm::vec2 p1{0.0f};  // upper-right
    glm::vec2 uv0{0.0f};
    glm::vec2 uv1{0.0f};
    glm::vec4 color{1.0f};
    bool ownColor = false;  // from a colour tag; otherwise the text's colour
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    glm::vec2 size{0.0f};  // the laid-out text's extent
    float usedFontSize = 0.0f;
    int lineCount = 0;
    bool missingGlyphs = false;  // some character had no font: the fallback box was drawn
    uint64_t generation = 0;     // glyph-atlas generation the uvs belong to
};

// Lays out `utf8` in a rectangle of `rectSize` (a width of 0 or less never wraps).
TextLayout LayoutText(std::string_view utf8, const TextStyle& style, glm::vec2 rectSize);

// A shaped glyph of one line, in pixels, left to right in visual order.
struct ShapedGlyph {
    int font = 0;
    uint32_t glyph = 0;
    float x = 0.0f;
    float y = 0.0f;
    float advance = 0.0f;
    uint32_t cluster = 0;  // index of the first character it draws
};
// Shapes a single line (no wrapping, no tags) at a pixel size; returns its width.
float ShapeLine(std::string_view utf8, float pixelSize, std::vector<ShapedGlyph>& out,
                std::string_view language = {});

// The language used when a text names none ("en", "ja", "ar" …).
void SetDefaultTextLanguage(std::string language);
// The file of the font used for a character in a language, or empty when none has it.
std::string FontFileFor(char32_t codepoint, std::string_view language = {});

// The shared glyph atlas (one byte of coverage a texel).
struct GlyphAtlasImage {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    uint64_t generation = 0;  // bumps when the atlas is cleared (all layouts redo)
    uint64_t revision = 0;    // bumps on every new glyph (the renderer re-uploads)
};
GlyphAtlasImage GlyphAtlas();

}  // namespace platform
