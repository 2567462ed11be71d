#pragma once
// MD5 digests as lowercase hexadecimal text (the content server's URL signatures).

#include <string>
#include <string_view>

namespace platform {

// The MD5 digest of the bytes, as 32 lowercase hexadecimal digits.
std::string Md5Hex(std::string_view bytes);

}  // namespace platform
