#pragma once
// Read-only resources by resource path ("csv/song_list", "Json/song/2209_all"), looked up in
// the resource roots in order; the path has no extension, the file may have one.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The file behind a resource path, trying each extension in turn (empty = as given).
std::optional<std::filesystem::path> FindResource(std::string_view resourcePath,
                                                  std::initializer_list<std::string_view> extensions);
// The text of a resource (.csv, .json, .txt or no extension); none when missing.
std::optional<std::string> ReadResourceText(std::string_view resourcePath);
// The whole content of a file; none when it cannot be read.
std::optional<std::string> ReadFileText(const std::filesystem::path& file);

}  // namespace platform
