#pragma once
// A text label laid out in its node's rectangle: size, colour, alignment, wrapping, best fit
// and rich-text colour tags. Shaped with HarfBuzz, ordered with FriBidi and drawn from the
// glyph atlas, so every interface language (Arabic, Farsi, Thai, CJK, Cyrillic, Latin) shows.

#include <string>
#include <vector>

#include "platform/render/TextLayout.h"
#include "platform/uikit/Graphic.h"

namespace platform {

class Text : public Graphic {
  public:
    std::string text;
    int fontSize = 30;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;      // horizontal overflow: wrap, or run past the rectangle
    bool bestFit = false;  // shrink between minSize and fontSize until it fits
    int minSize = 10;
    float lineSpacing = 1.0f;
    bool richText = true;  // <color=#rrggbb>…</color>
    std::string language;  // shaping and CJK glyph choice; empty: the engine default
    // What else the label may show, for the layout check: text ids of "csv/Language" (its
    // key column, "button_play") and fixed texts. The game never reads them.
    std::vector<std::string> languageKeys;
    std::vector<std::string> sampleTexts;

    Text() { raycastTarget = false; }
    // The layout for a rectangle size at a pixel scale, rebuilt only when an input changed.
    const TextLayout& Layout(glm::vec2 rectSize, float pixelScale) const;
    // The width and height the text needs on one line (unwrapped) at its font size.
    glm::vec2 PreferredSize() const;

    Component* CloneFor(Node&) const override { return new Text(*this); }

  private:
    mutable TextLayout layout_;
    mutable TextStyle keyStyle_;
    mutable std::string keyText_;
    mutable glm::vec2 keySize_{-1.0f};
    mutable uint64_t keyGeneration_ = ~0ull;
};

}  // namespace platform
