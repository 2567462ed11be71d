#pragma once
// The grammar of the settings file (cadence.cfg): `key = value` lines, blank lines and `#`
// comments skipped, a leading UTF-8 byte order mark ignored. Each module reads its own keys
// (and registers them, platform/core/SettingsKeys.h).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct SettingsLine {
    int number = 0;  // 1-based, as an editor shows it
    bool hasEquals = false;
    std::string_view key;  // trimmed; empty without '='
    std::string_view value;
};

// The lines that are neither blank nor comments, trimmed and split at the first '='. The
// views point into `text`.
std::vector<SettingsLine> SplitSettings(std::string_view text);

// Spaces, tabs and line ends off both ends.
std::string_view TrimSettingsText(std::string_view s);

// The whole file; false when it cannot be opened or read.
bool ReadSettingsText(const std::filesystem::path& file, std::string& text);

}  // namespace platform
