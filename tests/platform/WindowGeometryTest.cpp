// The desktop window's place and size kept between launches and put back on a screen.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/backend/WindowGeometry.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::WindowRect;

bool Same(const WindowRect& a, const WindowRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST(WindowGeometry, TheRectangleSurvivesARestartAndBadFilesGiveNone) {
    testing_support::TempDir dir;
    const auto file = dir.Path() / "window.cfg";
    // A missing file, as on a first launch, gives no rectangle.
    EXPECT_FALSE(platform::ReadWindowRect(file).has_value());
    // A negative x is valid, since a screen may lie left of the origin; only width and height have
    // to be positive.
    ASSERT_TRUE(platform::WriteWindowRect(file, {-40, 25, 360, 780}));
    auto back = platform::ReadWindowRect(file);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(Same(*back, {-40, 25, 360, 780}));

    // Rejected in turn: no text, too few numbers, zero width, negative height, words, and anything
    // after the fourth number.
    for (const char* text : {"", "10 20 30", "10 20 0 400", "10 20 300 -4", "a b c d", "1 2 300 400 extra"}) {
        std::ofstream(file, std::ios::trunc) << text;
        EXPECT_FALSE(platform::ReadWindowRect(file).has_value()) << text;
    }
}

TEST(WindowGeometry, TheWindowIsPutBackWhollyOnAScreen) {
    // Two screens side by side: the second begins at x 1920, where the first ends, and is 40 lower
    // in height.
    const std::vector<WindowRect> two = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1000}};
    struct Case {
        const char* what;
        WindowRect saved;
        WindowRect expected;
    };
    // The screen with the larger overlap wins: 1700 to 2100 has 220 columns on the first and 180
    // on the second, so x becomes 1920 - 400 = 1520. With no overlap the first screen is used, and
    // its far corner gives 1520 and 1040 - 800 = 240. On the second screen y becomes 1000 - 800 =
    // 200.
    const Case cases[] = {
        {"inside stays", {100, 50, 400, 800}, {100, 50, 400, 800}},
        {"off the right edge comes back", {1700, 50, 400, 800}, {1520, 50, 400, 800}},
        {"above the top comes down", {100, -300, 400, 800}, {100, 0, 400, 800}},
        {"mostly on the second screen stays there", {2000, 900, 400, 800}, {2000, 200, 400, 800}},
        {"taller than the screen shrinks", {0, 0, 400, 3000}, {0, 0, 400, 1040}},
        {"on an unplugged screen goes to the first", {5000, 5000, 400, 800}, {1520, 240, 400, 800}},
        {"a tiny window grows", {10, 10, 20, 30}, {10, 10, 200, 200}},
    };
    for (const Case& c : cases) {
        const WindowRect r = platform::ClampToDisplays(c.saved, two);
        EXPECT_TRUE(Same(r, c.expected)) << c.what << ": " << r.x << ' ' << r.y << ' ' << r.w << ' ' << r.h;
    }
    // With no screens known the rectangle comes back untouched; not even the minimum size of 200
    // is applied.
    EXPECT_TRUE(Same(platform::ClampToDisplays({5, 6, 7, 8}, {}), {5, 6, 7, 8}));
}

}  // namespace
