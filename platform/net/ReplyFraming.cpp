#include "platform/net/ReplyFraming.h"

#include <cctype>
#include <string>

namespace platform {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Digits only, short enough never to overflow; else -1.
int64_t PlainLength(std::string_view value) {
    if (value.empty() || value.size() > 18) return -1;
    int64_t n = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

ReplyFraming ReadReplyFraming(std::string_view headers) {
    ReplyFraming framing;
    bool badLength = false;
    while (!headers.empty()) {
        const size_t end = headers.find('\n');
        const std::string_view line = headers.substr(0, end);
        headers.remove_prefix(end == std::string_view::npos ? headers.size() : end + 1);
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string name = Lower(Trim(line.substr(0, colon)));
        const std::string value = Lower(Trim(line.substr(colon + 1)));
        if (name == "content-length") {
            // A malformed length, or two that differ, say nothing one can trust.
            const int64_t length = PlainLength(value);
            if (length < 0 || (framing.contentLength >= 0 && length != framing.contentLength)) {
                badLength = true;
            }
            framing.contentLength = length;
        } else if (name == "transfer-encoding") {
            if (value.find("chunked") != std::string::npos) framing.chunked = true;
        } else if (name == "content-encoding") {
            if (!value.empty() && value != "identity") framing.encoded = true;
        }
    }
    if (badLength) framing.contentLength = -1;
    return framing;
}

}  // namespace platform
