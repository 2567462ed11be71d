#include "platform/net/ReplyFraming.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::ReadReplyFraming;

// The header blocks a browser hands over, as XMLHttpRequest.getAllResponseHeaders gives them.
TEST(ReplyFraming, ReadsTheLengthTheChunkingAndTheEncoding) {
    struct Case {
        const char* headers;
        int64_t length;
        bool chunked;
        bool encoded;
    };
    const Case cases[] = {
        {"content-length: 2675983\r\ncontent-type: audio/mpeg\r\n", 2675983, false, false},
        {"Content-Type: audio/mpeg\nCONTENT-LENGTH:  12 \n", 12, false, false},
        {"content-type: audio/mpeg\r\n", -1, false, false},
        {"", -1, false, false},
        {"transfer-encoding: chunked\r\n", -1, true, false},
        {"Transfer-Encoding: gzip, Chunked\r\n", -1, true, false},
        {"content-encoding: gzip\r\ncontent-length: 900\r\n", 900, false, true},
        {"content-encoding: identity\r\ncontent-length: 900\r\n", 900, false, false},
        // Lengths that cannot be trusted count as none.
        {"content-length: -5\r\n", -1, false, false},
        {"content-length: 12abc\r\n", -1, false, false},
        {"content-length: 99999999999999999999999\r\n", -1, false, false},
        {"content-length: 10\r\ncontent-length: 20\r\n", -1, false, false},
        {"content-length: 10\r\ncontent-length: 10\r\n", 10, false, false},
        {"content-length: x\r\ncontent-length: 10\r\n", -1, false, false},
        // A value that names another header is not that header.
        {"x-note: content-length: 5\r\nx-chunked: transfer-encoding chunked\r\n", -1, false, false},
    };
    for (const Case& c : cases) {
        const platform::ReplyFraming f = ReadReplyFraming(c.headers);
        EXPECT_EQ(f.contentLength, c.length) << c.headers;
        EXPECT_EQ(f.chunked, c.chunked) << c.headers;
        EXPECT_EQ(f.encoded, c.encoded) << c.headers;
    }
}

}  // namespace
