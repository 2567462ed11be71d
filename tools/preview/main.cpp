// cadence-preview RESOURCE_PATH --out FILE [--size WxH] [--lang CODE] [--assets DIR]
//
// Draws the template in a hidden window (Xvfb, or SDL_VIDEODRIVER=offscreen) and writes the
// picture as PNG.
#include <cstdio>
#include <string>
#include <vector>

#include "Preview.h"
#include "platform/backend/Backend.h"
#include "platform/core/Log.h"
#include "platform/store/Paths.h"
#include "platform/uikit/UiInput.h"

#include <filesystem>

int main(int argc, char** argv) {
    preview::Options options;
    std::string out;
    std::vector<std::string> assets;  // extra resource roots, searched first
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--out") {
            out = next();
        } else if (a == "--size") {
            std::string v = next();
            if (std::sscanf(v.c_str(), "%dx%d", &options.width, &options.height) != 2 || options.width <= 0 ||
                options.height <= 0 || options.width > 8192 || options.height > 8192) {
                std::fprintf(stderr, "cadence-preview: --size takes WxH, not '%s'\n", v.c_str());
                return 2;
            }
        } else if (a == "--assets") {
            assets.push_back(next());
        } else if (a == "--lang") {
            options.language = next();
        } else if (!a.empty() && a[0] != '-' && options.resourcePath.empty()) {
            options.resourcePath = a;
        } else {
            std::fprintf(stderr, "cadence-preview: unknown argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (options.resourcePath.empty() || out.empty()) {
        std::fprintf(
            stderr,
            "usage: cadence-preview RESOURCE_PATH --out FILE [--size WxH] [--lang CODE] [--assets DIR]\n");
        return 2;
    }
    if (!assets.empty()) {
        platform::Folders folders = platform::DefaultFolders();
        folders.data = std::filesystem::temp_directory_path() / "cadence-preview";
        folders.resourceRoots.insert(folders.resourceRoots.begin(), assets.begin(), assets.end());
        std::string why;
        if (!platform::InitFolders(folders, &why)) {
            std::fprintf(stderr, "cadence-preview: %s\n", why.c_str());
            return 1;
        }
    }
    auto backend = platform::CreateSdlBackend();
    platform::BackendConfig config;
    config.width = options.width;
    config.height = options.height;
    config.visible = false;
    std::string error;
    if (!backend->Init(config, &error)) {
        std::fprintf(stderr, "cadence-preview: %s\n", error.c_str());
        return 1;
    }
    // Widgets load as widgets, not as plain data.
    platform::InitUiToolkit();
    platform::ImagePixels picture;
    if (!preview::RenderTemplate(options, picture, error)) {
        std::fprintf(stderr, "cadence-preview: %s\n", error.c_str());
        return 1;
    }
    if (!platform::WritePng(out, picture)) {
        std::fprintf(stderr, "cadence-preview: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
