/*
 * Saves and restores the window rectangle as four numbers in a text file, and fits a rectangle to
 * the present displays. Reading checks only the form and a positive size, so the fitting is a
 * separate step.
 */
#include "platform/backend/WindowGeometry.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/Log.h"

namespace platform {
namespace {

// The shared area in pixels, 0 when the rectangles only touch or lie apart.
long long Overlap(const WindowRect& a, const WindowRect& b) {
    const long long w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const long long h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

std::optional<WindowRect> ReadWindowRect(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    WindowRect r;
    std::string extra;
    // Anything after the fourth number also makes the file invalid.
    if (!(in >> r.x >> r.y >> r.w >> r.h) || (in >> extra) || r.w <= 0 || r.h <= 0) {
        Logf(LogLevel::Warning, "window", "{} is not a window rectangle; using the default", file.string());
        return std::nullopt;
    }
    return r;
}

bool WriteWindowRect(const std::filesystem::path& file, const WindowRect& rect) {
    // The temporary file sits beside the target, so the rename stays within one folder and a
    // failed write leaves the old file alone.
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << rect.x << ' ' << rect.y << ' ' << rect.w << ' ' << rect.h << '\n';
        // Flushed so that a write error shows in the check below.
        out.flush();
        if (!out) {
            Logf(LogLevel::Warning, "window", "cannot write {}", tmp.string());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        Logf(LogLevel::Warning, "window", "cannot replace {}: {}", file.string(), ec.message());
        return false;
    }
    return true;
}

WindowRect ClampToDisplays(const WindowRect& rect, const std::vector<WindowRect>& displays, int minSide) {
    if (displays.empty()) return rect;
    const WindowRect* best = &displays.front();
    long long bestArea = 0;
    for (const WindowRect& d : displays) {
        const long long area = Overlap(rect, d);
        // Strictly greater, so the earlier display wins a tie.
        if (area > bestArea) {
            bestArea = area;
            best = &d;
        }
    }
    const WindowRect& d = *best;
    WindowRect r = rect;
    // The lower bound is capped by the display, as clamp needs its bounds in order. Size comes
    // before position because the position's range depends on it: width 720 on a 1920 display at 0
    // allows x from 0 to 1200.
    r.w = std::clamp(r.w, std::min(minSide, d.w), d.w);
    r.h = std::clamp(r.h, std::min(minSide, d.h), d.h);
    r.x = std::clamp(r.x, d.x, d.x + d.w - r.w);
    r.y = std::clamp(r.y, d.y, d.y + d.h - r.h);
    return r;
}

}  // namespace platform
