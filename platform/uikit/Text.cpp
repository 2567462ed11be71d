/*
 * Gathers the label's fields into a TextStyle and hands it to LayoutText, either for drawing in a
 * rectangle or for measuring. Layout keeps its last result with the inputs that made it;
 * PreferredSize lays the text out on each call and leaves that cache alone.
 */
#include "platform/uikit/Text.h"

namespace platform {

const TextLayout& Text::Layout(glm::vec2 rectSize, float pixelScale) const {
    TextStyle style;
    style.fontSize = static_cast<float>(fontSize);
    style.pixelScale = pixelScale;
    style.alignment = alignment;
    style.wrap = wrap;
    style.bestFit = bestFit;
    style.minSize = minSize;
    style.lineSpacing = lineSpacing;
    style.richText = richText;
    style.language = language;
    uint64_t generation = GlyphAtlas().generation;
    if (keyGeneration_ != generation || !(keyStyle_ == style) || keySize_ != rectSize || keyText_ != text) {
        layout_ = LayoutText(text, style, rectSize);
        keyStyle_ = style;
        keySize_ = rectSize;
        keyText_ = text;
        // Taken from the finished layout; once the atlas reports another generation, the next call
        // lays out again.
        keyGeneration_ = layout_.generation;
    }
    return layout_;
}

glm::vec2 Text::PreferredSize() const {
    TextStyle style;
    style.fontSize = static_cast<float>(fontSize);
    style.wrap = false;
    style.richText = richText;
    style.language = language;
    style.lineSpacing = lineSpacing;
    return LayoutText(text, style, {0.0f, 0.0f}).size;
}

}  // namespace platform
