#pragma once
// HTTP(S) GET requests that proceed without blocking the frame: the frame loop calls
// HttpClient::Poll once per frame, and all progress, body and completion updates happen
// inside that call, on the frame thread.
//
// HTTPS peers are always verified (against the configured CA file, or the system's roots
// when none is set), and redirects are followed only to HTTPS. A request in download mode
// writes its body to a temporary file beside the target and renames it to the target only
// when the reply is a non-empty status-200 body known to be whole: its length matched the
// announced Content-Length, or its chunked (or HTTP/2) framing ended cleanly. A body ended
// only by the connection closing could be cut short unnoticed, so it is never kept. Otherwise
// no file is left behind.
//
// The body of a reply other than 200 is only a diagnosis: the first kKeptErrorBodyBytes are
// kept and the rest of the transfer is dropped.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class HttpClient;

// What is kept of the body of a reply other than 200.
inline constexpr int64_t kKeptErrorBodyBytes = int64_t{64} * 1024;
// The largest download: far above the longest song at any bit rate a song is sold in.
inline constexpr int64_t kMaxDownloadBytes = int64_t{64} * 1024 * 1024;
// What a download leaves free on the disk at the least.
inline constexpr int64_t kKeptFreeBytes = int64_t{32} * 1024 * 1024;

struct HttpOptions {
    // Limit for the whole request; 0 for none.
    int timeoutMs = 0;
    int connectTimeoutMs = 15000;
    // A transfer that receives nothing for this long fails; 0 for never.
    int stallSeconds = 30;
    // Ask for the headers only (a light probe of a URL).
    bool headOnly = false;
    // Download mode: the file the body ends up in. Empty: the body is kept in memory.
    std::filesystem::path downloadTo;
    // Memory mode: a status-200 body longer than this fails the request; 0 for no limit.
    int64_t maxBodyBytes = int64_t{16} * 1024 * 1024;
    // Download mode: a status-200 body that announces or reaches more than this fails the
    // request (no song comes near it); 0 for no limit.
    int64_t maxDownloadBytes = kMaxDownloadBytes;
    // Download mode: a body that would leave less than this free on the target's disk fails
    // before it is written (saves must still fit after it).
    int64_t keepFreeBytes = kKeptFreeBytes;
};

enum class HttpState {
    Running,
    Done,       // a reply arrived (any status code) and was read whole
    Failed,     // no reply, TLS failure, time-out, a redirect away from HTTPS, a body cut off (or not
                // known to be whole, or empty, in download mode), or the file could not be written
    Cancelled,  // Cancel() or dropped before completion
};

class HttpRequest {
  public:
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest();

    HttpState State() const { return state; }
    bool IsDone() const { return state != HttpState::Running; }
    // A network-level failure: no usable reply.
    bool IsNetworkError() const { return state == HttpState::Failed; }
    bool IsTimeout() const { return timedOut; }
    // The HTTP status code of the reply; 0 while none arrived.
    long ResponseCode() const { return responseCode; }
    const std::string& Error() const { return error; }

    // The body in memory mode; in download mode the body of a reply other than 200. The body
    // of a reply other than 200 holds at most kKeptErrorBodyBytes (see BodyCut).
    const std::string& Body() const { return body; }
    // True when the body of a reply other than 200 was longer than what is kept, and the
    // rest of it was not read.
    bool BodyCut() const { return bodyCut; }
    // Bytes of the body received so far.
    int64_t Downloaded() const { return downloaded; }
    // The announced body length; -1 while unknown.
    int64_t Total() const { return total; }
    // Received fraction 0..1 of the announced length; 1 once done.
    float Progress() const;

    // Download mode: true once the body has been renamed onto the target.
    bool FileWritten() const { return fileWritten; }
    const std::filesystem::path& File() const { return target; }

    // Stops the transfer and removes its temporary file. Nothing happens once done.
    void Cancel();

  private:
    friend class HttpClient;
    HttpRequest() = default;

    static size_t OnWrite(char* data, size_t size, size_t count, void* self);
    static int OnProgress(void* self, int64_t dlTotal, int64_t dlNow, int64_t, int64_t);
    bool OpenTemp();
    // Download mode, at the first byte of a 200: refuses a body that is too large for the
    // cap or for the disk; `announced` is -1 when the reply gives no length.
    bool RoomForBody(int64_t announced);
    void DiscardTemp();

    HttpClient* client = nullptr;
    void* easy = nullptr;  // CURL*
    HttpState state = HttpState::Running;
    bool timedOut = false;
    bool fileWritten = false;
    bool toMemory = true;  // decided at the first body byte in download mode
    bool decided = false;
    bool bodyCut = false;
    bool errorBody = false;     // the reply is not a 200: its body is only kept for diagnosis
    int64_t bodyLimit = 0;      // of the body kept in memory; 0 for none
    int64_t downloadLimit = 0;  // of the body written to the file; 0 for none
    int64_t keepFree = 0;       // bytes the file leaves free on its disk
    long responseCode = 0;
    int64_t downloaded = 0;
    int64_t total = -1;
    std::string body;
    std::string error;
    std::filesystem::path target;
    std::filesystem::path temp;
    std::FILE* file = nullptr;
    std::vector<char> errorBuffer;
};

class HttpClient {
  public:
    // caFile: the certificate authority that HTTPS peers must chain to; empty for the
    // system's trusted roots.
    explicit HttpClient(std::filesystem::path caFile = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void SetCaFile(std::filesystem::path caFile) { this->caFile = std::move(caFile); }
    const std::filesystem::path& CaFile() const { return caFile; }

    // Starts a GET; it proceeds on the following Poll calls. Dropping every reference to
    // a running request cancels it.
    std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options = {});

    // Advances every transfer and completes the finished ones. Call once per frame.
    void Poll();

    size_t ActiveCount() const { return active.size(); }

  private:
    friend class HttpRequest;
    void Finish(HttpRequest& request, int curlResult);
    static std::string WholeBodyProblem(const HttpRequest& request, bool framed);
    void Detach(HttpRequest& request);

    std::filesystem::path caFile;
    void* multi = nullptr;  // CURLM*
    std::vector<std::shared_ptr<HttpRequest>> active;
};

// The engine's client, polled by the frame loop.
HttpClient& DefaultHttpClient();

}  // namespace platform
