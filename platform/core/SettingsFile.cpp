/*
 * Loads a settings file as raw bytes and cuts the text into numbered keys and values. Trimming and
 * splitting only narrow views of that text, so the string filled by ReadSettingsText has to
 * outlive the lines made from it.
 */
#include "platform/core/SettingsFile.h"

#include <fstream>
#include <sstream>

namespace platform {
namespace {

// Notepad's UTF-8 files start with one.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

}  // namespace

std::string_view TrimSettingsText(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<SettingsLine> SplitSettings(std::string_view text) {
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    std::vector<SettingsLine> lines;
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = TrimSettingsText(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before blank lines and comments are skipped, so the numbers match the file.
        ++number;
        if (line.empty() || line.front() == '#') continue;
        SettingsLine out;
        out.number = number;
        if (const size_t eq = line.find('='); eq != std::string_view::npos) {
            out.hasEquals = true;
            out.key = TrimSettingsText(line.substr(0, eq));
            out.value = TrimSettingsText(line.substr(eq + 1));
        }
        lines.push_back(out);
    }
    return lines;
}

bool ReadSettingsText(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    // An empty file inserts nothing, which fails only the string stream; it still counts as read
    // and gives empty text.
    s << in.rdbuf();
    if (in.bad()) return false;
    text = std::move(s).str();
    return true;
}

}  // namespace platform
