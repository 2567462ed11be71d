// A short load on loopback: 200 signed downloads of a three-minute song at once from each
// server, each on a connection of its own. None may be refused or cut; the throughput of
// both is printed (docs/performance.md keeps the figures).

#include <gtest/gtest.h>

#include <curl/curl.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "tests/edge/EdgeServers.h"

namespace {

using namespace edgetest;

constexpr int kDownloads = 200;
// Milliseconds for each transfer, in the long that curl's variadic call expects. A stalled server
// thus ends as failed transfers, which also ends the loop in Load.
constexpr long kTransferLimitMs = 120000;

// One download's state. It lives behind a unique_ptr because curl holds its address, which must
// not move when the vector grows.
struct Transfer {
    const std::string* song = nullptr;
    size_t received = 0;
    bool same = true;  // every byte so far equals the song's
    CURL* easy = nullptr;
    CURLcode result = CURLE_OK;
    long code = 0;
};

// Checks each block against the song in memory, so 200 downloads need no 200 copies. The length is
// tested first, which keeps memcmp inside the song. A mismatch is noted but the block is still
// accepted, so the transfer runs on and its bytes count.
size_t Compare(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t n = size * count;
    if (t->received + n > t->song->size() || std::memcmp(t->song->data() + t->received, data, n) != 0) {
        t->same = false;
    }
    t->received += n;
    return n;
}

struct LoadResult {
    int whole = 0;
    int refused = 0;  // a reply other than 200
    int failed = 0;   // no whole reply: cut, reset or timed out
    double seconds = 0;
    double megabytesPerSecond = 0;
};

// All transfers share one signed URL and run on this one thread through curl's multi interface.
LoadResult Load(const Server& server, const std::string& song) {
    const std::string url = server.Base() + SignedPath("9180.mp3", ServerStamp(), Key());
    const std::string ca = CaFile().string();
    std::vector<std::unique_ptr<Transfer>> transfers;
    CURLM* multi = curl_multi_init();
    // The clock starts before the handles are made, so the figure includes connecting and the TLS
    // handshakes.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kDownloads; ++i) {
        auto t = std::make_unique<Transfer>();
        t->song = &song;
        t->easy = curl_easy_init();
        curl_easy_setopt(t->easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(t->easy, CURLOPT_CAINFO, ca.c_str());
        // One connection a download, as 200 players would open them.
        curl_easy_setopt(t->easy, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
        // Closing each connection after its transfer keeps a later one from picking it up, and
        // HTTP/1.1 rules out several downloads sharing one.
        curl_easy_setopt(t->easy, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(t->easy, CURLOPT_TIMEOUT_MS, kTransferLimitMs);
        curl_easy_setopt(t->easy, CURLOPT_WRITEFUNCTION, Compare);
        curl_easy_setopt(t->easy, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(t->easy, CURLOPT_PRIVATE, t.get());
        curl_multi_add_handle(multi, t->easy);
        transfers.push_back(std::move(t));
    }
    int running = kDownloads;
    while (running > 0) {
        // When this sets running to 0, the messages are still read below before the outer loop
        // ends, so the last results are not lost.
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            // The private pointer leads from curl's handle back to the Transfer it was set up
            // with.
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            t->result = msg->data.result;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &t->code);
        }
        // Waits for socket activity, at most 100 ms. It is skipped once nothing runs, so no idle
        // wait is added to the time.
        if (running > 0) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    LoadResult r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    size_t bytes = 0;
    for (auto& t : transfers) {
        bytes += t->received;
        // Whole needs a clean transfer, status 200, equal bytes and the full length. A complete
        // 403 is refused; a 200 with wrong or too few bytes falls through to failed.
        if (t->result == CURLE_OK && t->code == 200 && t->same && t->received == song.size()) {
            ++r.whole;
        } else if (t->result == CURLE_OK && t->code != 200) {
            ++r.refused;
        } else {
            ++r.failed;
        }
        // A handle has to leave the multi handle before it is cleaned up, and the multi handle
        // goes last.
        curl_multi_remove_handle(multi, t->easy);
        curl_easy_cleanup(t->easy);
    }
    curl_multi_cleanup(multi);
    // Counts every received byte, error bodies included, in units of a million bytes: 600 MB in
    // 1.5 s gives 400 MB/s.
    r.megabytesPerSecond = static_cast<double>(bytes) / 1e6 / r.seconds;
    return r;
}

// The servers are loaded one after the other, so they do not compete. Only the count of whole
// downloads decides the result; the throughput is just reported.
TEST(Load, TwoHundredDownloadsAtOnceAreAllServedWhole) {
    const std::string song = ReadFile(SongRoot() / "mp3" / "9180.mp3");
    if (song.empty()) GTEST_SKIP() << "songs are not generated (build the content first)";
    const auto cdn = LoadServer("cdn");
    const auto nginx = LoadServer("nginx");
    ASSERT_TRUE(cdn && nginx) << "run the suite through ctest: its fixtures start both servers";

    // Taken before the first download, so it shows how busy the machine already was; load[0] is
    // the one-minute average.
    double load[3] = {};
    getloadavg(load, 3);
    for (const Server& server : {*cdn, *nginx}) {
        SCOPED_TRACE(server.name);
        const LoadResult r = Load(server, song);
        EXPECT_EQ(r.whole, kDownloads) << r.refused << " refused, " << r.failed << " failed";
        std::printf(
            "%s: %d downloads of %.1f MB at once, %d whole, in %.2f s: %.0f MB/s (load average %.2f)\n",
            server.name.c_str(), kDownloads, static_cast<double>(song.size()) / 1e6, r.whole, r.seconds,
            r.megabytesPerSecond, load[0]);
        RecordProperty(server.name + "_megabytes_per_second",
                       std::to_string(static_cast<int>(r.megabytesPerSecond)));
    }
}

}  // namespace
