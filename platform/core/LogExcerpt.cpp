/*
 * Cuts outside text to a byte limit and escapes the control bytes in what is kept, for use in a
 * log line.
 */
#include "platform/core/LogExcerpt.h"

#include <fmt/format.h>

namespace platform {

std::string LogExcerpt(std::string_view text, size_t limit) {
    size_t kept = text.size();
    if (kept > limit) {
        kept = limit;
        // Back off to the start of a UTF-8 sequence.
        while (kept > 0 && (static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80) --kept;
    }
    std::string out;
    // The 32 spare bytes leave room for the closing note; an escaped byte still grows from one
    // byte to four.
    out.reserve(kept + 32);
    for (const char c : text.substr(0, kept)) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            out += fmt::format("\\x{:02x}", u);
        } else {
            out += c;
        }
    }
    if (kept < text.size()) out += fmt::format("… ({} bytes in all)", text.size());
    return out;
}

}  // namespace platform
