#pragma once
// The content server's URL rule: "/{stamp}/{signature}/mp3/{id}.mp3", where the stamp is
// the date-time yyyyMMddHHmm in the zone of SignedUrlRule.h (UTC+8) and the signature is MD5(key + stamp + "/mp3/{id}.mp3").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cdn {

struct SongPath {
    std::string stamp;
    std::string signature;
    std::string file;  // "{id}.mp3", id plain digits
    std::string id;
};

// Splits a request path of the song layout; none for any other path (including ids that
// are not plain digits).
std::optional<SongPath> ParseSongPath(std::string_view path);

// Unix seconds of a 12-digit stamp read in that zone; none when it is not a real date-time.
std::optional<int64_t> StampToUnix(std::string_view stamp);

// True when the stamp lies within windowMinutes of nowUnix (the stamp's own minute counts
// as a whole).
bool StampInWindow(std::string_view stamp, int64_t nowUnix, int windowMinutes);

// Constant-time comparison of the signature with the one the key gives.
bool SignatureMatches(const SongPath& song, std::string_view key);

// The path with its signature shown as "***", for logs.
std::string MaskedPath(std::string_view path);

}  // namespace cdn
