/*
 * Opens the hidden GL window, draws the scene graph into PNGs and shrinks finished PNGs onto one
 * sheet. A test asks NoPictures first, which opens the window on the way; PictureCamera::Open then
 * sets the screen and makes the renderer, and DrawScreenPicture renders, reads the pixels back and
 * saves them under the build folder. The window is shared by the whole process, while each camera
 * owns its renderer. WriteContactSheet stands apart and works from picture files alone.
 */
#include "tests/support/Pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/backend/Backend.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneGraph.h"
#include "tests/support/BuildPaths.h"

// Linked into every test that draws, as it comes with the window: the system libraries behind
// the window and the fonts (session bus, font cache, GL driver) keep allocations to process
// exit, and the leak checker skips only those. tests/lsan.supp lists the same libraries.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libfontconfig.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libX11.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n";
}

namespace testing_support {

// Only presence counts: a variable set to an empty value still reads as a display.
bool HaveDisplay() { return std::getenv("DISPLAY") || std::getenv("SDL_VIDEODRIVER"); }

platform::Backend* HiddenGlWindow() {
    // The static initialiser runs once, so a failed opening is remembered as null and not tried
    // again.
    static platform::Backend* window = [] {
        auto b = platform::CreateSdlBackend();
        platform::BackendConfig config;
        config.width = 360;
        config.height = 780;
        config.visible = false;
        std::string why;
        // After release() nothing here deletes the window; when Init fails, `b` still owns the
        // backend and destroys it.
        return b->Init(config, &why) ? b.release() : nullptr;
    }();
    return window;
}

platform::ImagePixels DrawScreenPicture(platform::Renderer& renderer, const std::string& file) {
    renderer.Render(platform::SceneGraph::Instance());
    platform::ImagePixels picture;
    EXPECT_TRUE(renderer.ReadPixels(picture));
    const std::filesystem::path dir = std::filesystem::path(CADENCE_BINARY_DIR) / "pictures" / "screens";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(platform::WritePng(dir / file, picture)) << file;
    return picture;
}

const char* NoPictures() {
    // Asked first, so that no window is tried without a display.
    if (!HaveDisplay()) return "no display (run under xvfb-run)";
    if (!HiddenGlWindow()) return "no GL window";
    return nullptr;
}

bool PictureCamera::Open(platform::ScreenSize size, platform::RenderTarget target) {
    platform::SetScreen(size);
    std::string error;
    renderer_ = platform::Renderer::Create(&error, target);
    if (!renderer_) ADD_FAILURE() << "no renderer: " << error;
    return renderer_ != nullptr;
}

int RunWithoutLeakCheck(const std::string& command) {
    // The shell expands this and keeps options already set: abort_on_error=1 becomes
    // abort_on_error=1:detect_leaks=0. As a prefix it reaches only the first command of a line
    // such as `a && b`.
    std::string env = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" ";
    return std::system((env + command).c_str());
}

bool WriteContactSheet(const std::vector<std::filesystem::path>& pictures, const std::filesystem::path& sheet,
                       int columns, int thumbWidth) {
    if (pictures.empty() || columns <= 0 || thumbWidth <= 0) return false;
    const int gap = 4;
    platform::ImagePixels out;
    int thumbHeight = 0;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const std::optional<platform::ImagePixels> picture = platform::ReadPng(pictures[i]);
        if (!picture || picture->Empty()) return false;
        // The first picture fixes the layout for all: 360 x 780 at thumbWidth 90 gives thumbHeight
        // 195, and seven pictures in three columns need (7 + 2) / 3 = 3 rows. Later pictures of
        // another shape are stretched to that size.
        if (out.Empty()) {
            thumbHeight = std::max(1, picture->height * thumbWidth / picture->width);
            const int rows = static_cast<int>((pictures.size() + columns - 1) / columns);
            out.width = columns * (thumbWidth + gap) + gap;
            out.height = rows * (thumbHeight + gap) + gap;
            out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 255);
        }
        const int left = gap + static_cast<int>(i % columns) * (thumbWidth + gap);
        const int top = gap + static_cast<int>(i / columns) * (thumbHeight + gap);
        // Each thumbnail pixel is the mean of the block of the picture it covers.
        for (int ty = 0; ty < thumbHeight; ++ty) {
            const int y0 = ty * picture->height / thumbHeight;
            // At least one source row, even when the picture is smaller than its thumbnail; an
            // empty block would make the mean divide by zero.
            const int y1 = std::max(y0 + 1, (ty + 1) * picture->height / thumbHeight);
            for (int tx = 0; tx < thumbWidth; ++tx) {
                const int x0 = tx * picture->width / thumbWidth;
                const int x1 = std::max(x0 + 1, (tx + 1) * picture->width / thumbWidth);
                uint32_t sum[3] = {0, 0, 0};
                for (int y = y0; y < y1; ++y) {
                    for (int x = x0; x < x1; ++x) {
                        const uint8_t* p = picture->At(x, y);
                        for (int c = 0; c < 3; ++c) sum[c] += p[c];
                    }
                }
                const uint32_t n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
                uint8_t* q = &out.rgba[(static_cast<size_t>(top + ty) * out.width + left + tx) * 4];
                for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>(sum[c] / n);
                q[3] = 255;
            }
        }
    }
    return platform::WritePng(sheet, out);
}

}  // namespace testing_support
