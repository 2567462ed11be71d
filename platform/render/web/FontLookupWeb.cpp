#include "platform/render/FontLookup.h"

#include <array>
#include <filesystem>
#include <string_view>

#include "platform/core/Log.h"

// The page ships the fonts of the first download under /fonts (the build's --preload-file);
// there is no system font to fall back on, so every family maps to a known file.
namespace platform {
namespace {

struct ShippedFont {
    std::string_view family;
    std::string_view file;
};

constexpr std::string_view kFontFolder = "/fonts/";
constexpr std::array<ShippedFont, 5> kShipped = {{
    {"Noto Sans", "NotoSans-Regular.ttf"},
    {"Noto Sans Arabic", "NotoSansArabic-Regular.ttf"},
    {"Noto Naskh Arabic", "NotoNaskhArabic-Regular.ttf"},
    {"Noto Sans Thai", "NotoSansThai-Regular.ttf"},
    {"Noto Sans Hebrew", "NotoSansHebrew-Regular.ttf"},
}};

std::optional<FontFile> Shipped(std::string_view file) {
    std::string path = std::string(kFontFolder) + std::string(file);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    return FontFile{std::move(path), 0};
}

}  // namespace

void InitFontLookup() {
    if (!Shipped(kShipped[0].file)) {
        Logf(LogLevel::Warning, "text", "the page shipped no font under {}", kFontFolder);
    }
}

std::optional<FontFile> FindFontFamily(const std::string& family, bool exact) {
    for (const ShippedFont& font : kShipped) {
        if (font.family == family) return Shipped(font.file);
    }
    // sans-serif and anything else the desktop would substitute: the page's main face.
    return exact ? std::nullopt : Shipped(kShipped[0].file);
}

std::vector<FontFile> FindFontsWithChar(char32_t) {
    std::vector<FontFile> files;
    for (const ShippedFont& font : kShipped) {
        if (auto file = Shipped(font.file)) files.push_back(std::move(*file));
    }
    return files;
}

}  // namespace platform
