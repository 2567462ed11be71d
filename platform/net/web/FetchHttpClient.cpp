#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/net/HttpClient.h"

// The browser's fetch in place of libcurl. The browser owns TLS and its certificates, and
// follows redirects itself; the same rules hold for what is kept: a download is written to a
// temporary file and renamed onto its target only when it is a non-empty 200 whose length is
// the announced one. Transfers finish on the frame thread, inside Poll.
namespace platform {
namespace {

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

std::string HttpClient::WholeBodyProblem(const HttpRequest& r, bool) {
    if (r.downloaded == 0) return "the reply body is empty";
    if (r.total >= 0 && r.downloaded != r.total) {
        return "received " + std::to_string(r.downloaded) + " of " + std::to_string(r.total) +
               " announced bytes";
    }
    return {};
}

void HttpClient::Finish(HttpRequest& r, int) {
    auto* fetch = static_cast<emscripten_fetch_t*>(r.easy);
    r.responseCode = fetch->status;
    r.downloaded = static_cast<int64_t>(fetch->numBytes);
    if (fetch->totalBytes > 0) r.total = static_cast<int64_t>(fetch->totalBytes);
    const std::string_view body(fetch->data ? fetch->data : "", static_cast<size_t>(fetch->numBytes));
    if (fetch->status == 0) {
        r.state = HttpState::Failed;
        r.timedOut = std::strstr(fetch->statusText, "imeout") != nullptr;
        r.error = std::string("no reply: ") + fetch->statusText;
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
    } else if (std::string problem = WholeBodyProblem(r, true); !problem.empty()) {
        r.state = HttpState::Failed;
        r.error = problem;
    } else if (r.downloadLimit > 0 && r.downloaded > r.downloadLimit) {
        r.state = HttpState::Failed;
        r.error =
            "the reply is more than the " + std::to_string(r.downloadLimit) + " bytes a download may be";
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
