// The window's game time starts with its first frame, not when the window opened: the boot
// in between must not be one long first step that finishes every opening animation before
// anything is on screen.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/backend/Backend.h"
#include "tests/support/Pictures.h"

namespace {

TEST(WindowClock, GameTimeStartsWithTheFirstFrame) {
    if (!testing_support::HaveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
    platform::Backend* window = testing_support::HiddenGlWindow();
    if (!window) GTEST_SKIP() << "no GL window";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a slow boot
    std::vector<platform::AppEvent> events;
    const double first = window->BeginFrame(events);
    window->EndUndrawnFrame();
    EXPECT_LT(first, 0.1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const double second = window->BeginFrame(events);
    EXPECT_GE(second - first, 0.045);
    EXPECT_LT(second - first, 0.3);
}

}  // namespace
