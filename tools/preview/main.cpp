// cadence-preview RESOURCE_PATH --out FILE [--size WxH] [--lang CODE] [--assets DIR]...
//
// Draws the template in a hidden window (Xvfb, or SDL_VIDEODRIVER=offscreen) and writes the
// picture as PNG.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Preview.h"
#include "platform/backend/Backend.h"
#include "platform/core/Log.h"
#include "platform/store/Paths.h"
#include "platform/uikit/UiInput.h"

#include <filesystem>

namespace {

// "WxH" with both sides in 1..8192.
bool ParseSize(const std::string& text, int* width, int* height) {
    char tail = 0;
    return std::sscanf(text.c_str(), "%dx%d%c", width, height, &tail) == 2 && *width > 0 && *height > 0 &&
           *width <= 8192 && *height <= 8192;
}

struct CommandLine {
    preview::Options options;
    std::string out;
    std::vector<std::string> assets;  // extra resource roots, searched first
};

// The exit code when the program ends here (help, or a bad command line); -1 to go on.
int Parse(int argc, char** argv, CommandLine& line) {
    std::string size = std::to_string(line.options.width) + "x" + std::to_string(line.options.height);
    // Built inside the try: CLI11 reports a bad option set by throwing, too.
    std::unique_ptr<CLI::App> parser;
    try {
        parser = std::make_unique<CLI::App>(
            "renders a template (a screen or a 3-D model) to a PNG, in a hidden window (Xvfb, or "
            "SDL_VIDEODRIVER=offscreen)",
            "cadence-preview");
        CLI::App& app = *parser;
        app.add_option("RESOURCE_PATH", line.options.resourcePath,
                       "resource path of the template (Prefabs/UI/Tips/Tips)")
            ->type_name("")
            ->required();
        app.add_option("--out", line.out, "PNG file to write")->type_name("FILE")->required();
        app.add_option("--size", size, "picture size in pixels, each side 1 to 8192")
            ->type_name("WxH")
            ->capture_default_str()
            ->check(CLI::Validator(
                [](std::string& text) {
                    int w = 0;
                    int h = 0;
                    return ParseSize(text, &w, &h) ? std::string() : "not WxH with sides 1 to 8192: " + text;
                },
                ""));
        app.add_option("--lang", line.options.language, "interface language code (the profile's by default)")
            ->type_name("CODE");
        // One folder per --assets, so that a folder never swallows the resource path after it.
        app.add_option("--assets", line.assets, "extra resource folder, searched first; may be repeated")
            ->type_name("DIR")
            ->allow_extra_args(false);
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(parser->help().c_str(), stdout);
        return 0;
    } catch (const CLI::Error& e) {
        std::fprintf(stderr, "cadence-preview: %s\nRun with --help for more information.\n", e.what());
        return 2;
    }
    ParseSize(size, &line.options.width, &line.options.height);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line;
    if (const int code = Parse(argc, argv, line); code >= 0) return code;
    preview::Options& options = line.options;
    const std::string& out = line.out;
    const std::vector<std::string>& assets = line.assets;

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
