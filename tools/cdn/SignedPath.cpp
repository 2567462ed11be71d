/*
 * Takes signed song paths of the form /stamp/signature/mp3/id.mp3 apart and judges them.
 * ParseSongPath checks the shape alone; StampInWindow and SignatureMatches then decide on time and
 * signature, and a caller needs both. MaskedPath gives a form of any path that can be logged or
 * used as a key.
 */
#include "tools/cdn/SignedPath.h"

#include "platform/net/Md5.h"
#include "tools/cdn/SignedUrlRule.h"

#include <openssl/crypto.h>

#include <chrono>
#include <vector>

namespace cdn {
namespace {

bool AllDigits(std::string_view s) {
    if (s.empty())
        return false;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Expects digits and checks nothing, overflow included; callers here pass at most four characters.
int ToInt(std::string_view digits) {
    int v = 0;
    for (char c : digits)
        v = v * 10 + (c - '0');
    return v;
}

// Empty segments are kept: "/a/" gives "", "a", "". The views point into path, so it must outlive
// them.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

constexpr int64_t kZoneSeconds = int64_t{kStampZoneMinutes} * 60;

}  // namespace

std::optional<SongPath> ParseSongPath(std::string_view path) {
    const auto parts = Split(path);
    // "", stamp, signature, "mp3", file
    if (parts.size() != 5 || !parts[0].empty() || parts[3] != "mp3")
        return std::nullopt;
    std::string_view file = parts[4];
    constexpr std::string_view kExt = ".mp3";
    if (file.size() <= kExt.size() || file.substr(file.size() - kExt.size()) != kExt) {
        return std::nullopt;
    }
    std::string_view id = file.substr(0, file.size() - kExt.size());
    // Digits alone keep separators and dots out of the id and so out of the file name; nine of
    // them fit a 32-bit int.
    if (!AllDigits(id) || id.size() > 9)
        return std::nullopt;
    return SongPath{std::string(parts[1]), std::string(parts[2]), std::string(file),
                    std::string(id)};
}

std::optional<int64_t> StampToUnix(std::string_view stamp) {
    if (stamp.size() != 12 || !AllDigits(stamp))
        return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{year{ToInt(stamp.substr(0, 4))},
                              month{static_cast<unsigned>(ToInt(stamp.substr(4, 2)))},
                              day{static_cast<unsigned>(ToInt(stamp.substr(6, 2)))}};
    const int hour = ToInt(stamp.substr(8, 2));
    const int minute = ToInt(stamp.substr(10, 2));
    if (!date.ok() || hour > 23 || minute > 59)
        return std::nullopt;
    const int64_t days = sys_days{date}.time_since_epoch().count();
    // The stamp is wall-clock time in a zone ahead of UTC by kZoneSeconds, hence the subtraction.
    return days * 86400 + int64_t{hour} * 3600 + int64_t{minute} * 60 - kZoneSeconds;
}

bool StampInWindow(std::string_view stamp, int64_t nowUnix, int windowMinutes) {
    const auto at = StampToUnix(stamp);
    if (!at)
        return false;
    const int64_t age = nowUnix - *at;
    const int64_t window = static_cast<int64_t>(windowMinutes) * 60;
    // A stamp names a whole minute, so the late side gets 60 seconds more. With a window of 0,
    // stamp 12:30 holds from 12:30:00 through 12:30:59.
    return age >= -window && age < window + 60;
}

bool SignatureMatches(const SongPath& song, std::string_view key) {
    const std::string expected =
        platform::Md5Hex(std::string(key) + song.stamp + "/mp3/" + song.file);
    // CRYPTO_memcmp reads equal lengths from both sides, so the sizes are compared first; its
    // running time does not reveal where the texts differ.
    return song.signature.size() == expected.size() &&
           CRYPTO_memcmp(song.signature.data(), expected.data(), expected.size()) == 0;
}

std::string MaskedPath(std::string_view path) {
    auto parts = Split(path);
    // Whatever the layout, the segment where a signature would stand is hidden.
    if (parts.size() >= 4 && parts[0].empty())
        parts[2] = "***";
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out.push_back('/');
        for (char c : parts[i]) {
            // Control characters become '?', so a line break in a path cannot split a log line.
            out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c);
        }
    }
    return out;
}

}  // namespace cdn
