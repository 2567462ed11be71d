/*
 * Runs a table of texts against byte limits: text that fits is kept whole, longer text is cut and
 * followed by its full byte count, and control bytes come out as hex escapes.
 */
#include "platform/core/LogExcerpt.h"

#include <gtest/gtest.h>

namespace {

TEST(LogExcerpt, CutsLongTextAtACharacterWithTheWholeLength) {
    struct Case {
        const char* what;
        std::string text;
        size_t limit;
        std::string excerpt;
    };
    // The limit counts input bytes, not output: the control-character row has 5 bytes and fits a
    // limit of 10, though its escaped form is 14 characters long.
    const Case cases[] = {
        {"short enough", "abc", 3, "abc"},
        {"one byte over", "abcd", 3, "abc… (4 bytes in all)"},
        // "é" is two bytes; the cut falls inside it.
        {"inside a UTF-8 sequence", "ab\xC3\xA9z", 3, "ab… (5 bytes in all)"},
        {"control characters", "a\r\nb\x7F", 10, "a\\x0d\\x0ab\\x7f"},
        {"empty", "", 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::LogExcerpt(c.text, c.limit), c.excerpt);
    }
}

}  // namespace
