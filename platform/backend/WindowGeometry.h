#pragma once
// Where the desktop window was and how big: kept in the data folder between launches and
// put back inside the screens that exist now.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct WindowRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// The saved rectangle; none when the file is missing or unreadable (logged), or when the
// size is not positive.
std::optional<WindowRect> ReadWindowRect(const std::filesystem::path& file);
// Writes "x y w h" through a temporary file; false (logged) on failure.
bool WriteWindowRect(const std::filesystem::path& file, const WindowRect& rect);
// The rectangle moved (and shrunk when needed) so that it lies wholly on the display it
// overlaps most, or on the first display when it overlaps none. No displays: unchanged.
// Sizes below `minSide` pixels grow to it.
WindowRect ClampToDisplays(const WindowRect& rect, const std::vector<WindowRect>& displays,
                           int minSide = 200);

}  // namespace platform
