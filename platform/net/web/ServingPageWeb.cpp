#include <emscripten.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/net/ServingPage.h"

namespace platform {
namespace {

// clang-format off
// location.host into `out` (`size` bytes with its end); its length, or -1 when the page is
// not served over HTTP(S) or the host does not fit.
EM_JS(int, cadence_page_host, (char* out, int size), {
    if (typeof location === 'undefined') return -1;
    if (location.protocol !== 'https:' && location.protocol !== 'http:') return -1;
    var host = location.host;
    var length = lengthBytesUTF8(host);
    if (length + 1 > size) return -1;
    stringToUTF8(host, out, size);
    return length;
});

EM_JS(int, cadence_page_is_https, (), {
    return typeof location !== 'undefined' && location.protocol === 'https:' ? 1 : 0;
});
// clang-format on

}  // namespace

std::optional<std::string> ServingPageHost() {
    char host[256] = {};
    const int length = cadence_page_host(host, sizeof host);
    if (length <= 0) return std::nullopt;
    if (!cadence_page_is_https()) {
        // Songs and the time are only ever asked of an HTTPS server.
        LogWarning("Net",
                   std::string("the page is served over plain HTTP; songs are asked of https://") + host);
    }
    return std::string(host, static_cast<size_t>(length));
}

}  // namespace platform
