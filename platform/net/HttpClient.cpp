/*
 * Runs HTTP transfers on one libcurl multi handle, into memory or into a file. Get sets up a
 * request and adds it to the active list; after that nothing moves until Poll is called. Poll
 * drives libcurl, which hands body bytes to OnWrite and lengths to OnProgress, then passes each
 * completed transfer to Finish. Finish settles the state and, for a download answered with 200,
 * checks the length and moves the temp file to its final name. The list holds a reference while a
 * request runs, so the raw pointers given to libcurl stay valid.
 */
#include "platform/net/HttpClient.h"

#include "platform/core/BuildInfo.h"


#include "platform/core/Log.h"
#include "platform/store/AtomicFile.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <system_error>
#include <utility>

namespace platform {
namespace {

constexpr std::string_view kTag = "Http";

// The function-local static runs curl_global_init once per process, however many clients are
// built. The constructor calls this before it creates its multi handle.
void GlobalInit() {
    static const bool initialised = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)initialised;
}

// Chunked transfers and HTTP/2 streams mark the end of a body; an HTTP/1 body without them
// ends wherever the connection happens to close.
bool BodyIsFramed(CURL* easy) {
    long version = 0;
    curl_easy_getinfo(easy, CURLINFO_HTTP_VERSION, &version);
    // libcurl's version constants grow with the protocol: HTTP/1.1 reads as 2, HTTP/2 as 3. An
    // unknown version reads as 0 and falls through to the header check.
    if (version >= CURL_HTTP_VERSION_2_0) return true;
    curl_header* header = nullptr;
    // Request -1 asks for the last reply, so after a redirect the header comes from the reply
    // whose body was received.
    if (curl_easy_header(easy, "Transfer-Encoding", 0, CURLH_HEADER, -1, &header) != CURLHE_OK) {
        return false;
    }
    std::string value = header->value;
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return value.find("chunked") != std::string::npos;
}

// The temp file lies beside the target so that the final rename stays within one directory. For
// data.bin in process 1234, the first name is data.bin.1234-1.part.
std::filesystem::path TempNameFor(const std::filesystem::path& target) {
    static std::atomic<uint64_t> serial{0};
    // Unique per process and request, so two downloads of one file never share a temp file.
    return target.parent_path() / (target.filename().string() + "." + std::to_string(getpid()) + "-" +
                                   std::to_string(++serial) + ".part");
}

}  // namespace

// ---------------------------------------------------------------- HttpRequest

HttpRequest::~HttpRequest() {
    if (!fileWritten) DiscardTemp();
}

float HttpRequest::Progress() const {
    if (state == HttpState::Done) return 1.0f;
    // An unknown length shows 0 until the request is Done. With 512 of 2048 bytes the result is
    // 0.25, and the cap below holds it at 1 if more arrives than was announced.
    if (total <= 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(downloaded) / total));
}

void HttpRequest::Cancel() {
    if (state != HttpState::Running) return;
    state = HttpState::Cancelled;
    error = "cancelled";
    // The client drops its reference at the next Poll, never inside this call.
    if (client) client->Detach(*this);
    DiscardTemp();
}

bool HttpRequest::OpenTemp() {
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    file = std::fopen(temp.c_str(), "wb");
    if (!file) {
        error = "cannot write " + temp.string();
        return false;
    }
    return true;
}

// Takes the announced length, or -1 when there is none. An unknown length passes the cap here and
// is counted as 0 bytes for the disk check, so only keepFree must be available; OnWrite then
// enforces the cap as bytes arrive.
bool HttpRequest::RoomForBody(int64_t announced) {
    if (downloadLimit > 0 && announced > downloadLimit) {
        error = "the reply announces " + std::to_string(announced) + " bytes, more than the " +
                std::to_string(downloadLimit) + " a download may be";
        return false;
    }
    std::error_code ec;
    const std::filesystem::space_info disk = std::filesystem::space(target.parent_path(), ec);
    if (ec) return true;  // the writes themselves will tell
    // The disk figure is unsigned and may be the largest value when the system cannot tell, so it
    // is clamped before the cast; otherwise it could turn negative and refuse the download.
    const auto available = static_cast<int64_t>(std::min<uintmax_t>(disk.available, INT64_MAX));
    const int64_t needed = std::max<int64_t>(announced, 0) + keepFree;
    if (available < needed) {
        // Free space is rounded down and the need rounded up, so a narrow shortfall still reads as
        // one: 10.5 MiB free against 10.6 needed prints 10 and 11.
        error = "not enough free space for the download: " + std::to_string(available >> 20) + " MiB free, " +
                std::to_string((needed + (1 << 20) - 1) >> 20) + " MiB needed";
        return false;
    }
    return true;
}

// May be called repeatedly: the stream pointer is cleared after closing, and an error from
// removing a file that is already gone is ignored.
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

// libcurl calls this from within Poll for each piece of body. Returning anything but n makes the
// transfer fail with CURLE_WRITE_ERROR, so each refusal sets r->error or bodyCut first, and Finish
// reads those to tell the cases apart.
size_t HttpRequest::OnWrite(char* data, size_t size, size_t count, void* self) {
    auto* r = static_cast<HttpRequest*>(self);
    const size_t n = size * count;
    // The choice between file and memory waits for the first body bytes, because only then is the
    // status known. A reply without a body never gets here and so creates no temp file.
    if (!r->decided) {
        r->decided = true;
        long code = 0;
        curl_easy_getinfo(static_cast<CURL*>(r->easy), CURLINFO_RESPONSE_CODE, &code);
        if (code != 200) {
            // Any other reply stays in memory, and only its start is worth keeping.
            r->errorBody = true;
            r->bodyLimit = kKeptErrorBodyBytes;
        } else if (!r->target.empty()) {
            curl_off_t announced = -1;
            if (curl_easy_getinfo(static_cast<CURL*>(r->easy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T,
                                  &announced) != CURLE_OK) {
                announced = -1;
            }
            // Opening comes first because it creates the target's directory, which the free space
            // query needs. If the room check then refuses, Finish removes the empty temp file.
            if (!r->OpenTemp()) return 0;
            if (!r->RoomForBody(announced)) return 0;
            r->toMemory = false;
        }
    }
    // Tested before writing, so the file never passes the cap: with a limit of 1000 and 900 bytes
    // stored, a piece of 100 is taken and one of 101 is refused.
    if (!r->toMemory && r->downloadLimit > 0 && r->downloaded + static_cast<int64_t>(n) > r->downloadLimit) {
        // A body without a length (or longer than it said) is stopped at the cap.
        r->error = "the reply body is longer than the " + std::to_string(r->downloadLimit) +
                   " bytes a download may be";
        return 0;
    }
    if (r->toMemory) {
        // The body never outgrows a positive limit, so the subtraction cannot wrap then. With a
        // limit of 0, meaning none, the value is meaningless and the next test ignores it.
        const auto room = static_cast<size_t>(r->bodyLimit) - r->body.size();
        if (r->bodyLimit > 0 && n > room) {
            if (r->errorBody) {
                // Stopping here ends the transfer; Finish takes it as a whole reply.
                r->body.append(data, room);
                r->downloaded += static_cast<int64_t>(room);
                r->bodyCut = true;
            } else {
                r->error = "the reply body is longer than " + std::to_string(r->bodyLimit) + " bytes";
            }
            return 0;
        }
        r->body.append(data, n);
    } else if (std::fwrite(data, 1, n, r->file) != n) {
        r->error = "cannot write " + r->temp.string();
        return 0;
    }
    r->downloaded += static_cast<int64_t>(n);
    return n;
}

int HttpRequest::OnProgress(void* self, int64_t dlTotal, int64_t, int64_t, int64_t) {
    auto* r = static_cast<HttpRequest*>(self);
    // libcurl reports 0 while the length is unknown, so the last known total is kept. Returning
    // nonzero from here would abort the transfer.
    if (dlTotal > 0) r->total = dlTotal;
    return 0;
}

// ---------------------------------------------------------------- HttpClient

HttpClient::HttpClient(std::filesystem::path caFile) : caFile(std::move(caFile)) {
    GlobalInit();
    multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    // Callers may still hold these requests. Running ones are failed and detached while the multi
    // handle exists, and the back pointer is cleared so that none refers to a destroyed client.
    for (auto& r : active) {
        if (r->state == HttpState::Running) {
            r->state = HttpState::Failed;
            r->error = "the HTTP client was shut down";
            Detach(*r);
            r->DiscardTemp();
        }
        r->client = nullptr;
    }
    active.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi));
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, const HttpOptions& options) {
    std::shared_ptr<HttpRequest> request(new HttpRequest());
    HttpRequest& r = *request;
    r.client = this;
    // A head-only request has no body to save, so it takes the memory path even if a download path
    // was given.
    if (!options.downloadTo.empty() && !options.headOnly) {
        r.target = options.downloadTo;
        r.temp = TempNameFor(r.target);
        r.downloadLimit = options.maxDownloadBytes;
        r.keepFree = std::max<int64_t>(options.keepFreeBytes, 0);
    } else {
        r.bodyLimit = options.maxBodyBytes;
    }
    CURL* easy = multi ? curl_easy_init() : nullptr;
    // Failures to start are returned as a request already in the Failed state, never as a null
    // pointer, and are not added to the active list.
    if (!easy) {
        r.state = HttpState::Failed;
        r.error = "cannot create an HTTP request";
        return request;
    }
    r.easy = easy;
    r.errorBuffer.assign(CURL_ERROR_SIZE, '\0');

    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect must not trade the verified peer for an unauthenticated one.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    static const std::string userAgent = std::string("Cadence/") + BuildVersion();
    curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.c_str());
    // libcurl keeps this pointer, so the buffer is sized beforehand and must not be resized while
    // the handle lives.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r.errorBuffer.data());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &r);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024L);
    // Peer checks are never relaxed; a private CA is the way to test against a local server.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
    if (options.timeoutMs > 0) {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeoutMs));
    }
    if (options.connectTimeoutMs > 0) {
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeoutMs));
    }
    if (options.stallSeconds > 0) {
        // Less than 1 byte per second for stallSeconds ends the transfer as a timeout, so a slow
        // but moving download may continue.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.stallSeconds));
    }
    if (options.headOnly) curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::OnWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &HttpRequest::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &r);

    if (curl_multi_add_handle(static_cast<CURLM*>(multi), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        r.easy = nullptr;
        r.state = HttpState::Failed;
        r.error = "cannot start an HTTP request";
        return request;
    }
    active.push_back(request);
    return request;
}

void HttpClient::Poll() {
    if (active.empty()) return;
    auto* m = static_cast<CURLM*>(multi);
    int running = 0;
    curl_multi_perform(m, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        HttpRequest* r = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &r);
        // Finish frees the easy handle, after which the message is no longer valid; the result is
        // therefore passed by value.
        if (r) Finish(*r, msg->data.result);
    }
    for (auto& r : active) {
        // Nobody holds the request any more: nobody will read its result.
        if (r->state == HttpState::Running && r.use_count() == 1) r->Cancel();
    }
    // Removal waits until both loops are done, since Finish and Cancel only change the state and
    // leave the list alone.
    std::erase_if(active, [](const auto& r) { return r->state != HttpState::Running; });
}

void HttpClient::Detach(HttpRequest& r) {
    if (!r.easy) return;
    auto* easy = static_cast<CURL*>(r.easy);
    curl_multi_remove_handle(static_cast<CURLM*>(multi), easy);
    curl_easy_cleanup(easy);
    r.easy = nullptr;
}

// Returns an empty string for a whole body. An announced length decides by itself: 900 of 1000
// bytes is a problem even if the reply was framed.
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

void HttpClient::Finish(HttpRequest& r, int curlResult) {
    auto* easy = static_cast<CURL*>(r.easy);
    // Everything wanted from the easy handle must be read before Detach, which frees it.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.responseCode);
    // The final reply's own length: a progress report may have come from a redirect before it.
    curl_off_t announced = -1;
    const bool known = curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK;
    r.total = known && announced >= 0 ? announced : -1;
    const bool framed = BodyIsFramed(easy);
    auto result = static_cast<CURLcode>(curlResult);
    // The write callback stopped a diagnosis body at its limit: the reply itself is complete.
    if (result == CURLE_WRITE_ERROR && r.bodyCut) result = CURLE_OK;
    if (result != CURLE_OK) {
        r.state = HttpState::Failed;
        r.timedOut = result == CURLE_OPERATION_TIMEDOUT;
        // A message set by OnWrite names the real cause and is kept; libcurl would only report a
        // write error.
        if (r.error.empty() && result == CURLE_UNSUPPORTED_PROTOCOL && r.responseCode / 100 == 3) {
            // The target is not named: it may carry the URL's signature.
            r.error = "refused a redirect to a URL that is not HTTPS";
        } else if (r.error.empty()) {
            r.error = r.errorBuffer[0] ? std::string(r.errorBuffer.data())
                                       : std::string(curl_easy_strerror(result));
        }
        Logf(LogLevel::Debug, kTag, "request failed: {}", r.error);
        Detach(r);
        r.DiscardTemp();
        return;
    }
    Detach(r);
    r.state = HttpState::Done;
    // Done means a reply arrived, not that it was a success: a 404 ends here too, with the start
    // of its body in memory and no file written.
    if (r.target.empty() || r.responseCode != 200) return;

    if (std::string problem = WholeBodyProblem(r, framed); !problem.empty() || !r.file) {
        r.state = HttpState::Failed;
        if (r.error.empty()) r.error = problem.empty() ? "the reply body was not kept" : std::move(problem);
        r.DiscardTemp();
        return;
    }
    // Synced before the rename, so that a crash never leaves a short file under the final name.
    std::string error;
    // The stream is given up before the call, so on failure DiscardTemp only removes the temp file
    // and does not close the stream a second time.
    if (!CommitTempFile(std::exchange(r.file, nullptr), r.temp, r.target, &error)) {
        r.state = HttpState::Failed;
        r.error = error;
        r.DiscardTemp();
        return;
    }
    // From here on the destructor leaves the temp name alone.
    r.fileWritten = true;
}

}  // namespace platform
