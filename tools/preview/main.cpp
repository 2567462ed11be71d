// cadence-preview RESOURCE_PATH --out FILE [--size WxH] [--lang CODE] [--assets DIR]...
// cadence-preview RESOURCE_PATH --layout-check [--all-languages | --lang CODE] [--assets DIR]...
//
// Draws the template in a hidden window (Xvfb, or SDL_VIDEODRIVER=offscreen) and writes the
// picture as PNG; or, with --layout-check, lays out its texts in each language without any
// window and lists every text that does not fit and every two that overlap (exit 1).
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Preview.h"
#include "app/LayoutCheck.h"
#include "config/InterfaceLanguages.h"
#include "platform/backend/Backend.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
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
    bool layoutCheck = false;
    bool allLanguages = false;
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
        app.add_option("--out", line.out, "PNG file to write (unless --layout-check)")->type_name("FILE");
        app.add_flag(
            "--layout-check", line.layoutCheck,
            "check that every text fits and none overlap, in the --lang language (English by default)");
        app.add_flag("--all-languages", line.allLanguages,
                     "with --layout-check: in all 21 interface languages");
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
    std::string wrong;
    if (!line.layoutCheck && line.out.empty()) wrong = "--out is required";
    if (line.layoutCheck && !line.out.empty()) wrong = "--layout-check draws nothing: leave out --out";
    if (line.allLanguages && !line.layoutCheck) wrong = "--all-languages goes with --layout-check";
    if (line.allLanguages && !line.options.language.empty()) wrong = "choose --all-languages or --lang";
    if (line.layoutCheck && !line.options.language.empty() && !FindInterfaceLanguage(line.options.language)) {
        wrong = "--lang " + line.options.language + " is not an interface language";
    }
    if (!wrong.empty()) {
        std::fprintf(stderr, "cadence-preview: %s\nRun with --help for more information.\n", wrong.c_str());
        return 2;
    }
    return -1;
}

// The development tree's resources, with the --assets folders searched first.
bool UseAssets(const std::vector<std::string>& assets) {
    platform::Folders folders = platform::DefaultFolders();
    folders.data = std::filesystem::temp_directory_path() / "cadence-preview";
    folders.resourceRoots.insert(folders.resourceRoots.begin(), assets.begin(), assets.end());
    std::string why;
    if (!platform::InitFolders(folders, &why)) {
        std::fprintf(stderr, "cadence-preview: %s\n", why.c_str());
        return false;
    }
    return true;
}

int LayoutCheck(const CommandLine& line) {
    if (!UseAssets(line.assets)) return 1;
    platform::InitUiToolkit();
    std::vector<InterfaceLanguage> languages;
    if (line.allLanguages) {
        languages.assign(InterfaceLanguages().begin(), InterfaceLanguages().end());
    } else {
        languages.push_back(
            *FindInterfaceLanguage(line.options.language.empty() ? "en" : line.options.language));
    }
    platform::SetScreen({line.options.width, line.options.height});
    app::LayoutCheckResult result;
    std::string error;
    if (!app::CheckTemplateLayout(line.options.resourcePath, languages, result, error)) {
        std::fprintf(stderr, "cadence-preview: %s\n", error.c_str());
        return 1;
    }
    for (const std::string& problem : result.problems) std::printf("%s\n", problem.c_str());
    std::printf("%s: %d texts in %zu languages, %d layouts: %s\n", line.options.resourcePath.c_str(),
                result.textsChecked, languages.size(), result.layoutsMade,
                result.problems.empty() ? "all fit, none overlap"
                                        : (std::to_string(result.problems.size()) + " problems").c_str());
    return result.problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line;
    if (const int code = Parse(argc, argv, line); code >= 0) return code;
    preview::Options& options = line.options;
    const std::string& out = line.out;
    const std::vector<std::string>& assets = line.assets;

    if (line.layoutCheck) return LayoutCheck(line);
    if (!assets.empty() && !UseAssets(assets)) return 1;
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
