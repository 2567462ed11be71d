#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/net/HttpClient.h"
#include "platform/net/ReplyFraming.h"

// The browser's fetch in place of libcurl. The browser owns TLS and its certificates, and
// follows redirects itself; the same rules hold for what is kept: a download is written to a
// temporary file and renamed onto its target only when it is a non-empty 200 known to be
// whole: its length is the announced one, or it came chunked (the browser fails a chunked body
// that stops before its end). The browser says nothing of how a body without either ended, so
// such a body is never kept. The free room is the origin's storage quota less its use, as the
// browser estimates it. Transfers finish on the frame thread, inside Poll.
namespace platform {
namespace {

// clang-format off
// Asks the browser for the origin's storage estimate; the answer arrives a moment later.
EM_JS(void, cadence_ask_storage_room, (), {
    if (typeof navigator === 'undefined' || !navigator.storage || !navigator.storage.estimate) return;
    navigator.storage.estimate().then(function (e) {
        if (typeof e.quota === 'number' && typeof e.usage === 'number') {
            Module['cadenceStorageRoom'] = Math.max(0, e.quota - e.usage);
        }
    }, function () {});
});

// Bytes the origin may still store, as last estimated; -1 while unknown.
EM_JS(double, cadence_storage_room, (), {
    var room = Module['cadenceStorageRoom'];
    return typeof room === 'number' ? room : -1;
});
// clang-format on

ReplyFraming FramingOf(emscripten_fetch_t* fetch) {
    const size_t size = emscripten_fetch_get_response_headers_length(fetch);
    if (size == 0) return {};
    std::string headers(size, '\0');
    emscripten_fetch_get_response_headers(fetch, headers.data(), size);
    return ReadReplyFraming(headers);
}

std::filesystem::path TempNameFor(const std::filesystem::path& target) {
    std::filesystem::path temp = target;
    temp += ".part";
    return temp;
}

void OnSettled(emscripten_fetch_t* fetch) {
    // Poll reads the finished fetch; here it is only marked.
    fetch->userData = reinterpret_cast<void*>(uintptr_t{1});
}

void OnProgressEvent(emscripten_fetch_t* fetch) { (void)fetch; }

}  // namespace

HttpRequest::~HttpRequest() {
    if (client) client->Detach(*this);
    DiscardTemp();
}

float HttpRequest::Progress() const {
    if (state == HttpState::Done) return 1.0f;
    if (total <= 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(downloaded) / static_cast<double>(total)));
}

void HttpRequest::Cancel() {
    if (state != HttpState::Running) return;
    state = HttpState::Cancelled;
    error = "cancelled";
    if (client) client->Detach(*this);
    DiscardTemp();
}

void HttpRequest::DiscardTemp() {
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
    if (!temp.empty()) {
        std::error_code ec;
        std::filesystem::remove(temp, ec);
    }
}

HttpClient::HttpClient(std::filesystem::path caFile) : caFile(std::move(caFile)) {}

HttpClient::~HttpClient() {
    for (auto& r : active) Detach(*r);
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, const HttpOptions& options) {
    std::shared_ptr<HttpRequest> request(new HttpRequest());
    HttpRequest& r = *request;
    r.client = this;
    if (!options.downloadTo.empty() && !options.headOnly) {
        r.target = options.downloadTo;
        r.temp = TempNameFor(r.target);
        r.toMemory = false;
    }
    r.bodyLimit = options.maxBodyBytes;
    r.downloadLimit = options.maxDownloadBytes;
    r.keepFree = std::max<int64_t>(options.keepFreeBytes, 0);
    if (!r.toMemory) cadence_ask_storage_room();
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, options.headOnly ? "HEAD" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = OnSettled;
    attr.onerror = OnSettled;
    attr.onprogress = OnProgressEvent;
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(0, options.timeoutMs));
    attr.userData = nullptr;
    r.easy = emscripten_fetch(&attr, url.c_str());
    if (!r.easy) {
        r.state = HttpState::Failed;
        r.error = "the browser refused the request for " + url;
        r.client = nullptr;
        return request;
    }
    active.push_back(request);
    return request;
}

void HttpClient::Poll() {
    for (size_t i = 0; i < active.size();) {
        HttpRequest& r = *active[i];
        auto* fetch = static_cast<emscripten_fetch_t*>(r.easy);
        if (r.state == HttpState::Running && fetch) {
            r.total = fetch->totalBytes > 0 ? static_cast<int64_t>(fetch->totalBytes) : r.total;
            r.downloaded = static_cast<int64_t>(fetch->dataOffset + fetch->numBytes);
            if (!fetch->userData) {
                // A download too large for its cap or for the storage stops once its headers say so.
                if (!r.decided && !r.toMemory && fetch->readyState >= 2 && fetch->status == 200) {
                    r.decided = true;
                    const ReplyFraming framing = FramingOf(fetch);
                    if (!r.RoomForBody(framing.encoded ? -1 : framing.contentLength)) {
                        r.state = HttpState::Failed;
                        Detach(r);
                        r.client = nullptr;
                        active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
                        continue;
                    }
                }
                ++i;
                continue;
            }
            Finish(r, 0);
        }
        active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void HttpClient::Detach(HttpRequest& r) {
    if (!r.easy) return;
    emscripten_fetch_close(static_cast<emscripten_fetch_t*>(r.easy));
    r.easy = nullptr;
}

bool HttpRequest::RoomForBody(int64_t announced) {
    if (downloadLimit > 0 && announced > downloadLimit) {
        error = "the reply announces " + std::to_string(announced) + " bytes, more than the " +
                std::to_string(downloadLimit) + " a download may be";
        return false;
    }
    const double room = cadence_storage_room();
    if (room < 0) return true;  // the browser gives no estimate: the writes themselves will tell
    const auto available = static_cast<int64_t>(std::min(room, 9.0e18));
    const int64_t needed = std::max<int64_t>(announced, 0) + keepFree;
    if (available < needed) {
        error = "not enough free space for the download: " + std::to_string(available >> 20) +
                " MiB free in the browser's storage, " + std::to_string((needed + (1 << 20) - 1) >> 20) +
                " MiB needed";
        return false;
    }
    return true;
}

std::string HttpClient::WholeBodyProblem(const HttpRequest& r, bool framed) {
    if (r.downloaded == 0) return "the reply body is empty";
    if (r.total >= 0) {
        if (r.downloaded == r.total) return {};
        return "received " + std::to_string(r.downloaded) + " of " + std::to_string(r.total) +
               " announced bytes";
    }
    if (!framed) return "the reply announced no length, so a cut-off body cannot be told from a whole one";
    return {};
}

void HttpClient::Finish(HttpRequest& r, int) {
    auto* fetch = static_cast<emscripten_fetch_t*>(r.easy);
    // A failed fetch hands over no body; what its progress reported is all there is to tell.
    const int64_t received = r.downloaded;
    r.responseCode = fetch->status;
    r.downloaded = static_cast<int64_t>(fetch->numBytes);
    // The fetch reports the received size as its total once done; the announced length is
    // the reply's own header. An encoded body's length counts other bytes, but the browser
    // has checked them.
    const ReplyFraming framing = FramingOf(fetch);
    r.total = framing.encoded ? -1 : framing.contentLength;
    const bool framed = framing.chunked || (framing.encoded && framing.contentLength >= 0);
    const std::string_view body(fetch->data ? fetch->data : "", static_cast<size_t>(fetch->numBytes));
    if (fetch->status == 0) {
        r.state = HttpState::Failed;
        r.timedOut = std::strstr(fetch->statusText, "imeout") != nullptr;
        // The browser does not say why: a network error, a refused certificate or cross-origin
        // read, or a body that ended before its announced length.
        r.error = received > 0 ? "the transfer broke off after " + std::to_string(received) + " bytes"
                               : std::string("no reply (the browser's fetch failed)");
    } else if (fetch->status != 200) {
        r.errorBody = true;
        r.bodyCut = body.size() > static_cast<size_t>(kKeptErrorBodyBytes);
        r.body.assign(body.substr(0, static_cast<size_t>(kKeptErrorBodyBytes)));
        r.state = HttpState::Done;
    } else if (r.toMemory) {
        if (r.bodyLimit > 0 && static_cast<int64_t>(body.size()) > r.bodyLimit) {
            r.state = HttpState::Failed;
            r.error = "the reply body is larger than " + std::to_string(r.bodyLimit) + " bytes";
        } else {
            r.body.assign(body);
            r.state = HttpState::Done;
        }
    } else if (std::string problem = WholeBodyProblem(r, framed); !problem.empty()) {
        r.state = HttpState::Failed;
        r.error = problem;
    } else if (r.downloadLimit > 0 && r.downloaded > r.downloadLimit) {
        r.state = HttpState::Failed;
        r.error =
            "the reply is more than the " + std::to_string(r.downloadLimit) + " bytes a download may be";
    } else if (!r.RoomForBody(r.downloaded)) {
        r.state = HttpState::Failed;
    } else {
        std::error_code ec;
        std::filesystem::create_directories(r.target.parent_path(), ec);
        r.file = std::fopen(r.temp.c_str(), "wb");
        const bool written = r.file && std::fwrite(body.data(), 1, body.size(), r.file) == body.size() &&
                             std::fflush(r.file) == 0;
        if (r.file) std::fclose(r.file);
        r.file = nullptr;
        if (written) std::filesystem::rename(r.temp, r.target, ec);
        if (!written || ec) {
            r.state = HttpState::Failed;
            r.error = "cannot write " + r.target.string();
            r.DiscardTemp();
        } else {
            r.fileWritten = true;
            r.state = HttpState::Done;
        }
    }
    Detach(r);
    r.client = nullptr;
}

}  // namespace platform
