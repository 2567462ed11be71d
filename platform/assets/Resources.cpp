/*
 * Maps extensionless resource paths to files under the resource roots and reads them whole.
 */
#include "platform/assets/Resources.h"

#include <fstream>
#include <sstream>

#include "platform/store/Paths.h"

namespace platform {

std::optional<std::filesystem::path> FindResource(std::string_view resourcePath,
                                                  std::initializer_list<std::string_view> extensions) {
    // Keeps lookups from climbing out of a root; a name such as "a..b" is refused too.
    if (resourcePath.empty() || resourcePath.find("..") != std::string_view::npos) {
        return std::nullopt;
    }
    std::error_code ec;
    // Roots come before extensions: a .txt in the first root beats a .csv in the second.
    for (const auto& root : ResourceRoots()) {
        for (std::string_view ext : extensions) {
            std::filesystem::path candidate = root / (std::string(resourcePath) + std::string(ext));
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ReadFileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file does not set bad(), so it yields an empty string, not nothing.
    if (in.bad()) return std::nullopt;
    return buffer.str();
}

std::optional<std::string> ReadResourceText(std::string_view resourcePath) {
    auto file = FindResource(resourcePath, {".csv", ".json", ".txt", ""});
    if (!file) return std::nullopt;
    return ReadFileText(*file);
}

}  // namespace platform
