#pragma once
// What a reply's headers say about where its body ends, read from the header block a browser
// hands over ("Name: value" lines, CRLF or LF). A client that is not told how the transfer
// itself ended (the browser's fetch) judges a body whole only by these.

#include <cstdint>
#include <string_view>

namespace platform {

struct ReplyFraming {
    // The announced Content-Length; -1 when there is none, or it is not one plain number.
    int64_t contentLength = -1;
    // Chunked transfer encoding: its end is marked, and a transport that reads it fails a
    // body that stops before the mark.
    bool chunked = false;
    // A Content-Encoding other than identity: the announced length counts the encoded bytes,
    // not the body handed over.
    bool encoded = false;
};

ReplyFraming ReadReplyFraming(std::string_view headers);

}  // namespace platform
