/*
 * Checks text from shaping to finished layout. ShapeLine turns a line into positioned glyphs,
 * FontFileFor picks a font by character and language, and LayoutText breaks, aligns, sizes and
 * colours text as quads in a rectangle. Most checks compare relations, such as order, counts and
 * limits, so they do not fix exact glyph positions. They do need fonts for Arabic, Thai and
 * Chinese characters.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/TextLayout.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::ShapedGlyph;

TEST(TextLayout, ArabicIsJoinedAndRightToLeft) {
    // "العب": joined forms differ from the letters shaped one by one, and the first
    // character is drawn rightmost.
    std::vector<ShapedGlyph> word, alone;
    platform::ShapeLine("العب", 48.0f, word, "ar");
    ASSERT_EQ(word.size(), 4u);
    // The cluster is the index of the source character, counted in characters and not in UTF-8
    // bytes; the letter table below is indexed with it too.
    auto first = std::find_if(word.begin(), word.end(), [](const ShapedGlyph& g) { return g.cluster == 0; });
    ASSERT_NE(first, word.end());
    for (const auto& g : word) EXPECT_LE(g.x, first->x);
    int changed = 0;
    const char* letters[] = {"ا", "ل", "ع", "ب"};
    // Shapes each letter by itself and compares glyph numbers. A joined letter uses a different
    // glyph from its isolated form, so at least two must differ.
    for (const auto& g : word) {
        platform::ShapeLine(letters[g.cluster], 48.0f, alone, "ar");
        ASSERT_EQ(alone.size(), 1u);
        if (alone[0].glyph != g.glyph) ++changed;
    }
    EXPECT_GE(changed, 2) << "the letters were not joined";
    EXPECT_NE(platform::FontFileFor(U'ع', "ar").find("Arabic"), std::string::npos);
}

TEST(TextLayout, ThaiMarksSitOnTheirBaseAndCjkFollowsTheLanguage) {
    std::vector<ShapedGlyph> thai;
    platform::ShapeLine("เล่น", 48.0f, thai, "th");
    // Four code points: the leading vowel, a consonant, the tone mark and a final consonant.
    ASSERT_EQ(thai.size(), 4u);
    // The tone mark takes no room of its own.
    EXPECT_TRUE(
        std::any_of(thai.begin(), thai.end(), [](const ShapedGlyph& g) { return g.advance == 0.0f; }));
    EXPECT_NE(platform::FontFileFor(U'เ', "th").find("Thai"), std::string::npos);
    std::string ja = platform::FontFileFor(U'开', "ja"), zh = platform::FontFileFor(U'开', "zh");
    EXPECT_NE(ja.find("CJK"), std::string::npos);
    EXPECT_NE(zh.find("CJK"), std::string::npos);
}

TEST(TextLayout, WrapsAlignsAndFitsInsideTheRectangle) {
    platform::TextStyle style;
    style.fontSize = 40.0f;
    auto one = platform::LayoutText("Play the next song now", style, {2000, 200});
    EXPECT_EQ(one.lineCount, 1);
    auto wrapped = platform::LayoutText("Play the next song now", style, {200, 400});
    EXPECT_GE(wrapped.lineCount, 3);
    // The right edge of each quad may pass the 200-unit width by half a unit at most, which allows
    // for rounding.
    for (const auto& q : wrapped.quads) EXPECT_LE(q.p1.x, 200.5f);
    // Chinese has no spaces: it still breaks between characters.
    auto cjk = platform::LayoutText("开始游戏开始游戏开始游戏", style, {130, 1000});
    // At size 40 a full-width character takes about 40 units, so 130 holds three and the twelve
    // characters need more than one or two lines.
    EXPECT_GE(cjk.lineCount, 3);

    // The same style object is reused from here on, so each setting carries over to the layouts
    // that follow.
    style.alignment = platform::TextAnchor::MiddleRight;
    auto right = platform::LayoutText("Go", style, {300, 100});
    float maxX = 0.0f;
    for (const auto& q : right.quads) maxX = std::max(maxX, q.p1.x);
    // The ink of the last letter can end a little before its advance does, hence the tolerance.
    EXPECT_NEAR(maxX, 300.0f, 6.0f);

    style.bestFit = true;
    style.minSize = 8;
    style.fontSize = 120.0f;
    // With wrapping off the text cannot break into lines, so best fit has to shrink it to get
    // inside 300 units.
    style.wrap = false;
    auto fit = platform::LayoutText("NEW BEST SCORE:12345", style, {300, 60});
    EXPECT_LT(fit.usedFontSize, 120.0f);
    EXPECT_LE(fit.size.x, 300.5f);
}

TEST(TextLayout, ColourTagsColourTheirRunOnly) {
    platform::TextStyle style;
    auto l = platform::LayoutText("<color=#00c6ff>12</color><color=#385dff>/30</color>x", style, {500, 100});
    int tagged = 0, own = 0;
    for (const auto& q : l.quads) {
        if (q.ownColor) {
            ++tagged;
            // Each tagged colour is recognised by one channel: green 0xc6 = 198 for the first, red
            // 0x38 = 56 for the second.
            EXPECT_TRUE(std::abs(q.color.g - 198 / 255.0f) < 1e-3f ||
                        std::abs(q.color.r - 0x38 / 255.0f) < 1e-3f);
        } else {
            ++own;
        }
    }
    EXPECT_EQ(tagged, 5);  // "12/30"
    EXPECT_EQ(own, 1);     // "x"
    style.richText = false;
    // With rich text off the tags are ordinary characters: 15 + 1 + 8 = 24 of them, well above the
    // limit.
    EXPECT_GT(platform::LayoutText("<color=#00c6ff>1</color>", style, {900, 100}).quads.size(), 10u);
}

TEST(TextLayout, ACharacterNoFontHasWarnsOnceAndDrawsTheFallback) {
    testing_support::LogCapture log;
    platform::TextStyle style;
    // The escape takes exactly eight hex digits, so the B after it is a separate letter. A and B
    // must still be drawn around the missing character.
    auto l = platform::LayoutText("A\U000F0001B", style, {500, 100});  // private use: no font
    EXPECT_TRUE(l.missingGlyphs);
    EXPECT_GE(l.quads.size(), 2u);
    // A different missing character, yet the log must still hold a single warning, so it is not
    // repeated for each character.
    platform::LayoutText("\U000F0002", style, {500, 100});
    EXPECT_EQ(log.Count("no font for script"), 1u);
}

}  // namespace
