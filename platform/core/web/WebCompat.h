#pragma once
// Included ahead of every source of the web build (-include): fills in what the browser's
// C++ library lacks, so that the game's sources build unchanged.
//
// Emscripten's libc++ has no floating-point std::from_chars; fast_float parses the same
// grammar with the same rounding, so readers of settings and tables behave as on the desktop.

#ifdef __cplusplus
#include <charconv>
#include <system_error>

#include <fast_float/fast_float.h>

namespace cadence_web {

// The two libraries number the formats differently.
inline fast_float::chars_format FastFloatFormat(std::chars_format fmt) {
    int bits = 0;
    if ((static_cast<int>(fmt) & static_cast<int>(std::chars_format::scientific)) != 0) {
        bits |= fast_float::chars_format::scientific;
    }
    if ((static_cast<int>(fmt) & static_cast<int>(std::chars_format::fixed)) != 0) {
        bits |= fast_float::chars_format::fixed;
    }
    if ((static_cast<int>(fmt) & static_cast<int>(std::chars_format::hex)) != 0) {
        bits |= fast_float::chars_format::hex;
    }
    return static_cast<fast_float::chars_format>(bits);
}

}  // namespace cadence_web

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
    auto r = fast_float::from_chars(first, last, value, cadence_web::FastFloatFormat(fmt));
    return {r.ptr, r.ec};
}

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
    auto r = fast_float::from_chars(first, last, value, cadence_web::FastFloatFormat(fmt));
    return {r.ptr, r.ec};
}

}  // namespace std
#endif
