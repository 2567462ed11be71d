#pragma once
// Bounded quotes of outside text (table cells, config lines) for log lines, so that a bad
// 10 MB cell costs one short line, not a 10 MB one.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr size_t kLogExcerptBytes = 80;

// The text itself when it is at most `limit` bytes; else its first `limit` bytes (never
// splitting a UTF-8 sequence) followed by "…" and the whole length. Control characters are
// written as \xNN so a quote cannot forge a log line of its own.
std::string LogExcerpt(std::string_view text, size_t limit = kLogExcerptBytes);

}  // namespace platform
