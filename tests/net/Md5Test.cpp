#include "platform/net/Md5.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

// The browser build's digest (platform/net/web/Md5Portable.cpp), built for the tests under
// its own namespace.
namespace portable_md5 {
std::string Md5Hex(std::string_view bytes);
}

namespace {

struct Vector {
    const char* input;
    const char* digest;
};

// The test suite of RFC 1321, plus UTF-8 text beyond ASCII.
constexpr Vector kVectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {"\xc3\xa9", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},
};

TEST(Md5, KnownVectors) {
    for (const auto& v : kVectors) {
        EXPECT_EQ(platform::Md5Hex(v.input), v.digest) << "input: \"" << v.input << "\"";
    }
}

TEST(Md5, HashesEmbeddedZeroBytes) {
    EXPECT_EQ(platform::Md5Hex(std::string("a\0b", 3)), "70350f6027bce3713f6b76473084309b");
}

TEST(Md5, TheBrowserBuildsDigestMatchesAtEveryPaddingBoundary) {
    for (const auto& v : kVectors) EXPECT_EQ(portable_md5::Md5Hex(v.input), v.digest) << v.input;
    // Every length across two blocks: the padding changes at 56 and 64 bytes.
    std::string bytes;
    for (int n = 0; n <= 200; ++n) {
        EXPECT_EQ(portable_md5::Md5Hex(bytes), platform::Md5Hex(bytes)) << "length " << n;
        bytes.push_back(static_cast<char>(n * 37 + 11));
    }
}

}  // namespace
