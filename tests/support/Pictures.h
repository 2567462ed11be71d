#pragma once
// Helpers of the tests that draw for real (GL under Xvfb): counting pixels in regions of a
// picture, the one hidden window of the process, and running the build's drawing programs.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/Country.h"
#include "platform/assets/ImageFile.h"
#include "platform/device/Device.h"
#include "platform/render/Renderer.h"

namespace platform {
class Backend;
class Renderer;
}  // namespace platform

namespace testing_support {

struct Region {
    int x0, y0, x1, y1;  // pixels, top-left origin, exclusive ends
};

// The pixels of `r` (clipped to the picture) whose r, g, b pass `test`.
template <typename F>
int CountPixels(const platform::ImagePixels& img, Region r, F&& test) {
    int n = 0;
    for (int y = std::max(0, r.y0); y < std::min(img.height, r.y1); ++y) {
        for (int x = std::max(0, r.x0); x < std::min(img.width, r.x1); ++x) {
            const uint8_t* p = img.At(x, y);
            if (test(p[0], p[1], p[2])) ++n;
        }
    }
    return n;
}

// A contact sheet of a film: the pictures shrunk to `thumbWidth` pixels wide, `columns` to a
// row, on one PNG, so a strip of minutes can be looked at in one go. False when a picture
// cannot be read or the sheet cannot be written.
bool WriteContactSheet(const std::vector<std::filesystem::path>& pictures, const std::filesystem::path& sheet,
                       int columns, int thumbWidth);

// The languages every screen is pictured in: left to right, right to left, and CJK.
struct PictureLanguage {
    Country country;
    const char* code;
};
inline constexpr PictureLanguage kPictureLanguages[] = {
    {Country::English, "en"}, {Country::Arabic, "ar"}, {Country::Japanese, "ja"}};

// Draws the scene graph and writes the frame to <build>/pictures/screens/<file>, where a
// reviewer finds it; the pixels drawn.
platform::ImagePixels DrawScreenPicture(platform::Renderer& renderer, const std::string& file);

// Whether there is a display to open a window on.
bool HaveDisplay();

// A hidden 360 x 780 GL window, opened on first use and kept for the whole process: closing
// it unloads the GL driver, whose allocations the leak checker would then no longer
// recognise. Null when it cannot be opened.
platform::Backend* HiddenGlWindow();

// Why this process cannot draw for real (no display, no GL window); null when it can. A
// picture test skips with it before anything else: `if (auto* why = NoPictures()) GTEST_SKIP()`.
const char* NoPictures();

// What a picture test draws with: the screen set to its size and a renderer on the hidden
// window (or offscreen at sizes the window does not have).
class PictureCamera {
  public:
    // False, with the reason as a test failure, when the renderer cannot be made.
    bool Open(platform::ScreenSize size = {360, 780},
              platform::RenderTarget target = platform::RenderTarget::Window);
    // Before the game the test booted goes.
    void Close() { renderer_.reset(); }
    platform::Renderer& Renderer() { return *renderer_; }
    // Draws the scene graph into <build>/pictures/screens/<file> (DrawScreenPicture).
    platform::ImagePixels Draw(const std::string& file) { return DrawScreenPicture(*renderer_, file); }

  private:
    std::unique_ptr<platform::Renderer> renderer_;
};

// Runs a program of the build through the shell; its exit code. The GL driver and the
// session bus leak at exit under the leak checker, so the child runs without it; the same
// drawing code is leak-checked in the test processes themselves.
int RunWithoutLeakCheck(const std::string& command);

}  // namespace testing_support
