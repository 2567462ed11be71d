#include <emscripten.h>

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/FrameHooks.h"
#include "platform/core/Log.h"
#include "platform/render/FontLookup.h"

// The page's fonts are under /fonts, and there is no system font to fall back on, so every
// family maps to a known file. Only the main face comes with the first download; a writing
// system's faces come in a package of the page (cmake/WebPackages.cmake), fetched when text
// in it is first shown: an English player never downloads the 19 MB CJK collection.
namespace platform {
namespace {

// clang-format off
// 0 loading, 1 there, 2 failed (asked again later).
EM_JS(int, cadence_load_font_package, (const char* name), {
    if (!Module['cadenceLoadPackage']) return 2;
    var state = Module['cadenceLoadPackage'](UTF8ToString(name));
    return state === 'ready' ? 1 : state === 'failed' ? 2 : 0;
});
EM_JS(double, cadence_packages_settled, (), {
    return Module['cadencePackagesSettled'] ? Module['cadencePackagesSettled']() : 0;
});
// clang-format on

constexpr std::string_view kTag = "text";
constexpr std::string_view kFontFolder = "/fonts/";

struct PageFont {
    std::string_view family;
    std::string_view file;
    int index;                 // the face inside a collection
    std::string_view package;  // empty: in the first download
};

constexpr std::string_view kCjkFile = "NotoSansCJK-Regular.ttc";
constexpr std::array<PageFont, 9> kFonts = {{
    {"Noto Sans", "NotoSans-Regular.ttf", 0, ""},
    {"Noto Sans Arabic", "NotoSansArabic-Regular.ttf", 0, "fonts-arabic"},
    {"Noto Naskh Arabic", "NotoNaskhArabic-Regular.ttf", 0, "fonts-arabic"},
    {"Noto Sans Thai", "NotoSansThai-Regular.ttf", 0, "fonts-thai"},
    {"Noto Sans Hebrew", "NotoSansHebrew-Regular.ttf", 0, "fonts-hebrew"},
    // The collection's faces: the same glyphs, each language's forms first.
    {"Noto Sans CJK JP", kCjkFile, 0, "fonts-cjk"},
    {"Noto Sans CJK KR", kCjkFile, 1, "fonts-cjk"},
    {"Noto Sans CJK SC", kCjkFile, 2, "fonts-cjk"},
    {"Noto Sans CJK TC", kCjkFile, 3, "fonts-cjk"},
}};

// The blocks each package's faces cover; a character outside them is the main face's.
struct Block {
    char32_t first;
    char32_t last;
    std::string_view package;
};
constexpr std::array<Block, 23> kBlocks = {{
    {0x0590, 0x05FF, "fonts-hebrew"}, {0x0600, 0x06FF, "fonts-arabic"}, {0x0750, 0x077F, "fonts-arabic"},
    {0x08A0, 0x08FF, "fonts-arabic"}, {0x0E00, 0x0E7F, "fonts-thai"},   {0x1100, 0x11FF, "fonts-cjk"},
    {0x2E80, 0x2FDF, "fonts-cjk"},    {0x3000, 0x303F, "fonts-cjk"},    {0x3040, 0x30FF, "fonts-cjk"},
    {0x3100, 0x318F, "fonts-cjk"},    {0x3190, 0x31FF, "fonts-cjk"},    {0x3200, 0x33FF, "fonts-cjk"},
    {0x3400, 0x4DBF, "fonts-cjk"},    {0x4E00, 0x9FFF, "fonts-cjk"},    {0xA960, 0xA97F, "fonts-cjk"},
    {0xAC00, 0xD7FF, "fonts-cjk"},    {0xF900, 0xFAFF, "fonts-cjk"},    {0xFB1D, 0xFB4F, "fonts-hebrew"},
    {0xFB50, 0xFDFF, "fonts-arabic"}, {0xFE30, 0xFE4F, "fonts-cjk"},    {0xFE70, 0xFEFF, "fonts-arabic"},
    {0xFF00, 0xFFEF, "fonts-cjk"},    {0x20000, 0x3134F, "fonts-cjk"},
}};

// A package that failed is asked for again after this long, while its text is shown.
constexpr double kRetryMs = 5000.0;

struct Packages {
    double settled = 0;
    double retryAtMs = 0;  // 0: no retry due
    uint64_t revision = 0;
    int hook = -1;
    std::set<std::string, std::less<>> fetching;  // said once each
    std::set<std::string, std::less<>> failed;
    std::set<std::string, std::less<>> used;
};

Packages& State() {
    static Packages packages;
    return packages;
}

std::optional<FontFile> Present(const PageFont& font) {
    std::string path = std::string(kFontFolder) + std::string(font.file);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    return FontFile{std::move(path), font.index};
}

// Once a fetch has ended, the text engine looks again for what it had no face for: it takes
// up the faces that came, or asks again, after a while, for a package that failed.
void WatchPackages() {
    Packages& p = State();
    const double settled = cadence_packages_settled();
    const bool retryDue = p.retryAtMs > 0 && emscripten_get_now() >= p.retryAtMs;
    if (settled == p.settled && !retryDue) return;
    p.settled = settled;
    if (retryDue) p.retryAtMs = 0;
    ++p.revision;
}

void Fetch(std::string_view package, char32_t cp) {
    Packages& p = State();
    const std::string name(package);
    switch (cadence_load_font_package(name.c_str())) {
        case 0:
            if (p.fetching.insert(name).second) {
                Logf(LogLevel::Info, kTag, "fetching {} for U+{:04X}", name, static_cast<uint32_t>(cp));
            }
            if (p.hook < 0) p.hook = AddFrameHook(FramePhase::Background, WatchPackages);
            break;
        case 2:
            if (p.retryAtMs == 0) p.retryAtMs = emscripten_get_now() + kRetryMs;
            if (p.failed.insert(name).second) {
                Logf(LogLevel::Warning, kTag,
                     "the page's {} could not be fetched; its text shows the fallback glyph", name);
            }
            break;
        default:
            break;
    }
}

}  // namespace

void InitFontLookup() {
    if (!Present(kFonts[0])) Logf(LogLevel::Warning, kTag, "the page shipped no font under {}", kFontFolder);
}

std::optional<FontFile> FindFontFamily(const std::string& family, bool exact) {
    for (const PageFont& font : kFonts) {
        if (font.family != family) continue;
        std::optional<FontFile> file = Present(font);
        if (file && !font.package.empty() && State().used.insert(std::string(family)).second) {
            Logf(LogLevel::Info, kTag, "{} from the page's {}", family, font.package);
        }
        return file;
    }
    // sans-serif and anything else the desktop would substitute: the page's main face.
    return exact ? std::nullopt : Present(kFonts[0]);
}

std::vector<FontFile> FindFontsWithChar(char32_t cp) {
    for (size_t i = 0; i < kBlocks.size(); ++i) {
        if (cp < kBlocks[i].first || cp > kBlocks[i].last) continue;
        const PageFont* font = nullptr;
        for (const PageFont& f : kFonts) {
            if (f.package == kBlocks[i].package) {
                font = &f;
                break;
            }
        }
        if (font && !Present(*font)) Fetch(kBlocks[i].package, cp);
        break;
    }
    std::vector<FontFile> files;
    for (const PageFont& font : kFonts) {
        if (font.index != 0) continue;  // one face of a collection is enough to look for a glyph
        if (auto file = Present(font)) files.push_back(std::move(*file));
    }
    return files;
}

uint64_t FontFilesRevision() { return State().revision; }

}  // namespace platform
