#include "tests/support/Pictures.h"

#include <cstdlib>

#include "platform/backend/Backend.h"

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

bool HaveDisplay() { return std::getenv("DISPLAY") || std::getenv("SDL_VIDEODRIVER"); }

platform::Backend* HiddenGlWindow() {
    static platform::Backend* window = [] {
        auto b = platform::CreateSdlBackend();
        platform::BackendConfig config;
        config.width = 360;
        config.height = 780;
        config.visible = false;
        std::string why;
        return b->Init(config, &why) ? b.release() : nullptr;
    }();
    return window;
}

int RunWithoutLeakCheck(const std::string& command) {
    std::string env = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" ";
    return std::system((env + command).c_str());
}

}  // namespace testing_support
