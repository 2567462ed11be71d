// The HTTP client against a real cadence-cdn on loopback ports, with faults injected.

#include "platform/core/Clock.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Md5.h"
#include "tests/net/CdnProcess.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

namespace platform {
// Readable states in failure messages.
void PrintTo(HttpState state, std::ostream* out) {
    // The state's number is the index, so the names have to keep the order of the enum, and a new
    // state needs a name here too.
    static constexpr const char* kNames[] = {"Running", "Done", "Failed", "Cancelled"};
    *out << kNames[static_cast<int>(state)];
}
}  // namespace platform

namespace {

using platform::HttpClient;
using platform::HttpOptions;
using platform::HttpRequest;
using platform::HttpState;
namespace fs = std::filesystem;

// SetUpTestSuite writes this to the server's key file and SignedPath signs with it by default, so
// both sides agree.
constexpr const char* kKey = "looptestsigningkeyforcadencecdnq";

// Twelve digits from year to minute in UTC+8, the zone the server expects; the offset is passed in
// minutes. Seconds are cut off. Unix time 0 gives 197001010800.
std::string Stamp(int64_t unixSeconds) {
    const auto t = platform::OffsetDateTime(unixSeconds, 8 * 60);
    return fmt::format("{:04}{:02}{:02}{:02}{:02}", t.year, t.month, t.day, t.hour, t.minute);
}

// Builds /stamp/hash/mp3/file, where the hash is the MD5 of key, stamp and path joined without
// separators. The hashed path includes /mp3/, so changing the stamp, folder or file name after
// signing breaks the signature. The key parameter lets a test sign with a key the server does not
// have.
std::string SignedPath(const std::string& file, const std::string& stamp, const std::string& key = kKey) {
    const std::string path = "/mp3/" + file;
    return "/" + stamp + "/" + platform::Md5Hex(key + stamp + path) + path;
}

// The same layout without the offset: Unix time 0 gives 197001010000, which a reader expecting
// UTC+8 takes for a moment eight hours earlier.
std::string UtcStamp(int64_t unixSeconds) {
    const auto t = platform::UtcDateTime(unixSeconds);
    return fmt::format("{:04}{:02}{:02}{:02}{:02}", t.year, t.month, t.day, t.hour, t.minute);
}

std::string NowStamp() { return Stamp(platform::UnixNowSeconds()); }

// MP3-ish bytes: an ID3 header and a deterministic filler, big enough to span many reads.
std::string SongBytes(size_t size, uint32_t seed) {
    // The length is given because the literal holds zero bytes; without it the string would end
    // after four bytes, at the first zero.
    std::string bytes = std::string("ID3\x04\x00\x00\x00\x00\x00\x00", 10);
    while (bytes.size() < size) {
        // Unsigned arithmetic wraps at 32 bits by definition, so one seed gives the same bytes on
        // every run. The top byte is used because the low bits of such a generator repeat after
        // short periods.
        seed = seed * 1664525u + 1013904223u;
        bytes.push_back(static_cast<char>(seed >> 24));
    }
    return bytes;
}

HttpOptions WithTimeout(int ms) {
    HttpOptions options;
    options.timeoutMs = ms;
    return options;
}

// A file that cannot be opened reads as an empty string, so comparing the result with the song
// fails for a missing file too.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Polls the client until the request is done or the limit passes. False means it was still
// running, so a hanging transfer fails the caller's ASSERT instead of blocking the suite. The
// steady clock keeps the limit right when the wall clock is changed. Other requests of the same
// client are polled along with this one.
bool RunToEnd(HttpClient& client, const HttpRequest& request,
              std::chrono::milliseconds limit = std::chrono::seconds(15)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One more poll after the end gives the client a turn to let go of the request before a test
    // looks at ActiveCount.
    client.Poll();
    return request.IsDone();
}

// The scratch folder, certificates and song are static and made once for the suite; the servers
// and the download folder belong to a single test.
class CdnTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        scratch = std::make_unique<nettest::ScratchDir>();
        const fs::path base = scratch->Path();
        // Two separate runs in separate folders give two unrelated CAs, so a server using the
        // second set can stand for an unknown peer.
        certsA = nettest::MakeCerts(base / "a");
        certsB = nettest::MakeCerts(base / "b");
        std::ofstream(base / "key.txt") << kKey << "\n";
        fs::create_directories(base / "root" / "mp3");
        // 307217 bytes: the extra 17 keep the size from being a multiple of a usual buffer size,
        // so the last read is a partial one.
        song = SongBytes(300 * 1024 + 17, 2210);
        std::ofstream(base / "root" / "mp3" / "2210.mp3", std::ios::binary) << song;
    }
    static void TearDownTestSuite() { scratch.reset(); }

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so missing certificates are
        // reported here and not as failed transfers.
        ASSERT_FALSE(certsA.ca.empty()) << "make-certs failed";
        ASSERT_FALSE(certsB.ca.empty()) << "make-certs failed";
        // The path is only composed, not created. FilesIn gives an empty list for a missing
        // folder, so the checks for no files hold whether or not the client got as far as making
        // it.
        downloads = scratch->Path() /
                    ("dl-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }

    void TearDown() override {
        // This runs even after a failed ASSERT in the body. A server that crashed or did not start
        // gives a status other than 0 and fails the test here.
        for (auto& server : servers) EXPECT_EQ(server->Stop(), 0) << "no clean exit on SIGTERM";
    }

    // A server with the test key, song folder and the given certificates and faults.
    nettest::CdnProcess& StartCdn(std::vector<std::string> faults = {},
                                  const nettest::Certs& certs = certsA) {
        const fs::path base = scratch->Path();
        // The fixture does not write none.cfg; what a test needs is given on the command line
        // instead.
        std::vector<std::string> options = {"--config",   (base / "none.cfg").string(),
                                            "--key-file", (base / "key.txt").string(),
                                            "--root",     (base / "root").string(),
                                            "--cert",     certs.cert.string(),
                                            "--cert-key", certs.key.string()};
        options.insert(options.end(), faults.begin(), faults.end());
        // Each server lives on the heap, so the returned reference stays valid when a later
        // StartCdn makes the vector grow.
        servers.push_back(std::make_unique<nettest::CdnProcess>());
        std::string error;
        // EXPECT is needed because the ASSERT macros return without a value and so do not compile
        // in a function that returns a reference.
        EXPECT_TRUE(servers.back()->Start(options, base, &error)) << error;
        return *servers.back();
    }

    static std::string Url(const nettest::CdnProcess& cdn, const std::string& path) {
        return "https://127.0.0.1:" + std::to_string(cdn.Port()) + path;
    }
    // The time service is plain HTTP on a port of its own, so no certificate is involved.
    static std::string TimeUrl(const nettest::CdnProcess& cdn) {
        return "http://127.0.0.1:" + std::to_string(cdn.TimePort()) + "/time";
    }

    // Uses a client of its own that trusts the first CA, so it works only for servers started with
    // certsA. The request needs no signature.
    nlohmann::json Stats(const nettest::CdnProcess& cdn) {
        HttpClient client(certsA.ca);
        auto r = client.Get(Url(cdn, "/_stats"));
        EXPECT_TRUE(RunToEnd(client, *r));
        EXPECT_EQ(r->ResponseCode(), 200);
        // With exceptions turned off, a bad reply gives a discarded value instead of throwing.
        return nlohmann::json::parse(r->Body(), nullptr, false);
    }

    fs::path Target(const std::string& file) const { return downloads / "mp3" / file; }

    static inline std::unique_ptr<nettest::ScratchDir> scratch;
    static inline nettest::Certs certsA;
    static inline nettest::Certs certsB;
    static inline std::string song;
    fs::path downloads;
    std::vector<std::unique_ptr<nettest::CdnProcess>> servers;
};

TEST_F(CdnTest, SignedDownloadLandsWholeUnderTheFinalName) {
    auto& cdn = StartCdn();
    HttpClient client(certsA.ca);
    HttpOptions options;
    options.downloadTo = Target("2210.mp3");
    auto r = client.Get(Url(cdn, SignedPath("2210.mp3", NowStamp())), options);
    ASSERT_TRUE(RunToEnd(client, *r));

    EXPECT_EQ(r->State(), HttpState::Done) << r->Error();
    EXPECT_EQ(r->ResponseCode(), 200);
    EXPECT_TRUE(r->FileWritten());
    EXPECT_EQ(r->Total(), static_cast<int64_t>(song.size()));
    EXPECT_EQ(r->Downloaded(), static_cast<int64_t>(song.size()));
    EXPECT_FLOAT_EQ(r->Progress(), 1.0f);
    // In download mode the bytes go to the file, and a successful reply leaves nothing in the
    // body.
    EXPECT_TRUE(r->Body().empty());
    EXPECT_EQ(ReadFile(Target("2210.mp3")), song);
    // Only the final file: no temporary left beside it.
    EXPECT_EQ(nettest::FilesIn(downloads), std::vector<std::string>{"mp3/2210.mp3"});
    EXPECT_EQ(client.ActiveCount(), 0u);
    EXPECT_EQ(Stats(cdn)["songs"]["2210"], 1);
}

TEST_F(CdnTest, MemoryModeKeepsTheBody) {
    auto& cdn = StartCdn();
    HttpClient client(certsA.ca);
    auto r = client.Get(Url(cdn, SignedPath("2210.mp3", NowStamp())));
    ASSERT_TRUE(RunToEnd(client, *r));
    EXPECT_EQ(r->ResponseCode(), 200);
    EXPECT_EQ(r->Body(), song);
}

TEST_F(CdnTest, RejectedUrlsLeaveNoFile) {
    auto& cdn = StartCdn();
    const int64_t now = platform::UnixNowSeconds();
    std::string badSignature = SignedPath("2210.mp3", NowStamp());
    // The leading slash is index 0, the stamp takes 1 to 12 and the next slash 13, so 14 is the
    // first digit of the hash. Swapping it for another hex digit keeps the URL well formed and
    // makes only the signature wrong.
    badSignature[14] = badSignature[14] == 'a' ? 'b' : 'a';  // inside the 32 hex digits

    struct Case {
        const char* what;
        std::string path;
        long code;
    };
    // A wrong signature or stamp gives 403; a path that names no song, or lacks the hash, gives
    // 404. The stale, future and malformed stamps are signed correctly, so the stamp itself is
    // what gets refused. The 404 cases that carry a hash are signed correctly too, which leaves
    // the file name as the reason.
    const Case cases[] = {
        {"bad signature", badSignature, 403},
        {"signed with another key", SignedPath("2210.mp3", NowStamp(), std::string(32, 'x')), 403},
        {"stale stamp", SignedPath("2210.mp3", Stamp(now - 2 * 3600)), 403},
        {"stamp from the future", SignedPath("2210.mp3", Stamp(now + 2 * 3600)), 403},
        {"stamp in UTC, not UTC+8", SignedPath("2210.mp3", UtcStamp(now)), 403},
        {"not a date", SignedPath("2210.mp3", "202413450000"), 403},
        {"missing song", SignedPath("2299.mp3", NowStamp()), 404},
        {"id not plain digits", SignedPath("22a0.mp3", NowStamp()), 404},
        {"path trick", SignedPath("..%2f..%2fkey.txt", NowStamp()), 404},
        {"no signature", "/" + NowStamp() + "/mp3/2210.mp3", 404},
    };
    HttpClient client(certsA.ca);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HttpOptions options;
        options.downloadTo = Target("2210.mp3");
        auto r = client.Get(Url(cdn, c.path), options);
        ASSERT_TRUE(RunToEnd(client, *r));
        // A refusal is still a complete reply, so the state is Done and only the code tells it
        // from success. Callers have to check both.
        EXPECT_EQ(r->State(), HttpState::Done) << r->Error();
        EXPECT_EQ(r->ResponseCode(), c.code);
        EXPECT_FALSE(r->FileWritten());
        EXPECT_TRUE(nettest::FilesIn(downloads).empty());
    }
}

TEST_F(CdnTest, FailedRepliesLeaveNoFile) {
    struct Case {
        std::vector<std::string> fault;
        HttpState state;
        long code;
    };
    // A 500 that arrives whole is Done, while a cut transfer is Failed although its code stays
    // 200. Neither the state nor the code is enough alone.
    const Case cases[] = {
        {{"--status", "500"}, HttpState::Done, 500},
        {{"--cut-body"}, HttpState::Failed, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault[0]);
        auto& cdn = StartCdn(c.fault);
        HttpClient client(certsA.ca);
        HttpOptions options;
        options.downloadTo = Target("2210.mp3");
        auto r = client.Get(Url(cdn, SignedPath("2210.mp3", NowStamp())), options);
        ASSERT_TRUE(RunToEnd(client, *r));
        EXPECT_EQ(r->State(), c.state) << r->Error();
        EXPECT_EQ(r->ResponseCode(), c.code);
        EXPECT_FALSE(r->FileWritten());
        EXPECT_LT(r->Downloaded(), static_cast<int64_t>(song.size()));
        EXPECT_TRUE(nettest::FilesIn(downloads).empty());
    }
}

TEST_F(CdnTest, OnlyABodyKnownToBeWholeIsCached) {
    struct Case {
        std::vector<std::string> fault;
        bool cached;
    };
    // Chunked encoding marks its own end, so a cut can be noticed and a whole body accepted. An
    // empty body is refused as well, since there is no song in it.
    const Case cases[] = {
        {{"--no-length", "--cut-body"}, false},
        // Ended by the close alone, a whole body looks exactly like a cut one.
        {{"--no-length"}, false},
        {{"--chunked", "--cut-body"}, false},
        {{"--chunked"}, true},
        {{"--empty-body"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{}", fmt::join(c.fault, " ")));
        auto& cdn = StartCdn(c.fault);
        HttpClient client(certsA.ca);
        HttpOptions options;
        options.downloadTo = Target("2210.mp3");
        auto r = client.Get(Url(cdn, SignedPath("2210.mp3", NowStamp())), options);
        ASSERT_TRUE(RunToEnd(client, *r));
        EXPECT_EQ(r->FileWritten(), c.cached);
        if (c.cached) {
            EXPECT_EQ(r->State(), HttpState::Done) << r->Error();
            EXPECT_EQ(ReadFile(Target("2210.mp3")), song);
        } else {
            EXPECT_EQ(r->State(), HttpState::Failed);
            EXPECT_FALSE(r->Error().empty());
            EXPECT_TRUE(nettest::FilesIn(downloads).empty());
        }
        // Clears the folder for the next case; a file kept from a cached one would break the
        // following check for no files.
        std::filesystem::remove_all(downloads);
    }
}

TEST_F(CdnTest, ADownloadLargerThanASongCanBeOrTheDiskTakesIsRefusedAndLeavesNoFile) {
    const auto size = static_cast<int64_t>(song.size());
    struct Case {
        std::vector<std::string> fault;
        int64_t cap;
        int64_t keepFree;
        const char* said;  // empty: cached
    };
    // The cap is inclusive: the 307217-byte song passes with a cap of 307217 and is refused with
    // 307216. In the chunked case the cap leaves 1 KiB beyond the song, so the limit is hit inside
    // the padding. The last case asks to keep 2^60 bytes free, more than a test machine's disk
    // has, which forces the space check to fail.
    const Case cases[] = {
        // 65 MiB of filler after the song, announced: refused before the body comes.
        {{"--padded-mb", "65"}, platform::kMaxDownloadBytes, platform::kKeptFreeBytes, "announces"},
        // No length to refuse at the start: stopped at the cap.
        {{"--padded-mb", "1", "--chunked"}, size + 1024, platform::kKeptFreeBytes, "longer than the"},
        {{}, size - 1, platform::kKeptFreeBytes, "announces"},
        {{}, size, platform::kKeptFreeBytes, ""},
        {{}, platform::kMaxDownloadBytes, int64_t{1} << 60, "not enough free space"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} cap {} keep {}", fmt::join(c.fault, " "), c.cap, c.keepFree));
        auto& cdn = StartCdn(c.fault);
        HttpClient client(certsA.ca);
        HttpOptions options;
        options.downloadTo = Target("2210.mp3");
        options.maxDownloadBytes = c.cap;
        options.keepFreeBytes = c.keepFree;
        auto r = client.Get(Url(cdn, SignedPath("2210.mp3", NowStamp())), options);
        ASSERT_TRUE(RunToEnd(client, *r));
        if (*c.said == '\0') {
            EXPECT_EQ(r->State(), HttpState::Done) << r->Error();
            EXPECT_EQ(ReadFile(Target("2210.mp3")), song);
        } else {
            EXPECT_EQ(r->State(), HttpState::Failed);
            EXPECT_NE(r->Error().find(c.said), std::string::npos) << r->Error();
            EXPECT_FALSE(r->FileWritten());
            // Holds for the chunked case too, where the excess shows only as bytes arrive: what
            // would pass the cap is not counted.
            EXPECT_LE(r->Downloaded(), c.cap);
            EXPECT_TRUE(nettest::FilesIn(downloads).empty());
        }
        std::filesystem::remove_all(downloads);
    }
}

TEST_F(CdnTest, RedirectsAreFollowedOnlyToHttps) {
    struct Case {
        const char* scheme;
        bool cached;
        int requests;  // of the song, on both ports
    };
    // The server counts the first request and the redirected one, which makes 2 for https. For
    // http the count stays at 1, which shows that the client refused before asking the second
    // address, not after.
    const Case cases[] = {{"https", true, 2}, {"http", false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme);
        auto& cdn = StartCdn({"--redirect", c.scheme});
        HttpClient client(certsA.ca);
        HttpOptions options;
        options.downloadTo = Target("2210.mp3");
        auto r = client.Get(Url(cdn, SignedPath("2210.mp3", NowStamp())), options);
        ASSERT_TRUE(RunToEnd(client, *r));
        EXPECT_EQ(r->FileWritten(), c.cached) << r->Error();
        EXPECT_EQ(r->State(), c.cached ? HttpState::Done : HttpState::Failed);
        if (!c.cached) {
            EXPECT_TRUE(nettest::FilesIn(downloads).empty());
            EXPECT_EQ(r->Error(), "refused a redirect to a URL that is not HTTPS");
        }
        EXPECT_EQ(Stats(cdn)["songs"]["2210"], c.requests);
        std::filesystem::remove_all(downloads);
    }
}

TEST_F(CdnTest, ErrorBodyIsCutToWhatIsKept) {
    // 256 MiB of error text: the client keeps the start and stops reading.
    auto& cdn = StartCdn({"--status", "500", "--error-body-mb", "256"});
    HttpClient client(certsA.ca);
    for (bool download : {true, false}) {
        SCOPED_TRACE(download ? "download mode" : "memory mode");
        HttpOptions options;
        if (download) options.downloadTo = Target("2210.mp3");
        auto r = client.Get(Url(cdn, SignedPath("2210.mp3", NowStamp())), options);
        ASSERT_TRUE(RunToEnd(client, *r));
        // The state is Done although reading stopped early, because the status is what matters in
        // an error reply; BodyCut tells that the text is incomplete.
        EXPECT_EQ(r->State(), HttpState::Done) << r->Error();
        EXPECT_EQ(r->ResponseCode(), 500);
        EXPECT_TRUE(r->BodyCut());
        EXPECT_EQ(r->Body(), std::string(platform::kKeptErrorBodyBytes, 'e'));
        // Total is the announced length of 268435456 bytes, not the amount read.
        EXPECT_EQ(r->Total(), int64_t{256} << 20);
        EXPECT_FALSE(r->FileWritten());
        EXPECT_TRUE(nettest::FilesIn(downloads).empty());
    }
}

TEST_F(CdnTest, MemoryBodyOverItsLimitFails) {
    auto& cdn = StartCdn();
    HttpClient client(certsA.ca);
    HttpOptions options;
    // One byte below the song's size has to fail and the exact size has to pass, so the limit is
    // inclusive. Both requests run on one client at once, which also shows that one failing does
    // not disturb the other.
    options.maxBodyBytes = static_cast<int64_t>(song.size()) - 1;
    auto over = client.Get(Url(cdn, SignedPath("2210.mp3", NowStamp())), options);
    options.maxBodyBytes = static_cast<int64_t>(song.size());
    auto exact = client.Get(Url(cdn, SignedPath("2210.mp3", NowStamp())), options);
    ASSERT_TRUE(RunToEnd(client, *over));
    ASSERT_TRUE(RunToEnd(client, *exact));
    EXPECT_EQ(over->State(), HttpState::Failed);
    EXPECT_NE(over->Error().find("longer than"), std::string::npos) << over->Error();
    EXPECT_EQ(exact->State(), HttpState::Done) << exact->Error();
    EXPECT_EQ(exact->Body(), song);
}

TEST_F(CdnTest, HeadProbeAcceptsOnlyAValidUrl) {
    auto& cdn = StartCdn();
    HttpClient client(certsA.ca);
    HttpOptions probe;
    probe.headOnly = true;
    auto good = client.Get(Url(cdn, SignedPath("2210.mp3", NowStamp())), probe);
    // The stamp is 86400 s, a whole day, old. A HEAD request gets the same signature check as a
    // GET, so it can test a URL without fetching the song.
    auto stale =
        client.Get(Url(cdn, SignedPath("2210.mp3", Stamp(platform::UnixNowSeconds() - 86400))), probe);
    ASSERT_TRUE(RunToEnd(client, *good));
    ASSERT_TRUE(RunToEnd(client, *stale));
    EXPECT_EQ(good->ResponseCode(), 200);
    EXPECT_TRUE(good->Body().empty());
    EXPECT_EQ(stale->ResponseCode(), 403);
}

TEST_F(CdnTest, TimeServiceGivesTheServerClockThatSignsAcceptedUrls) {
    // A server whose clock runs two hours ahead of this machine's.
    auto& cdn = StartCdn({"--clock-offset-minutes", "120"});
    HttpClient client(certsA.ca);
    auto time = client.Get(TimeUrl(cdn), WithTimeout(5000));
    ASSERT_TRUE(RunToEnd(client, *time));
    ASSERT_EQ(time->ResponseCode(), 200);
    const auto reply = nlohmann::json::parse(time->Body(), nullptr, false);
    // ASSERT stops the test before stoll is given something that is not a string. The service
    // sends its milliseconds as text.
    ASSERT_TRUE(reply["data"]["t"].is_string()) << time->Body();
    const int64_t serverMs = std::stoll(reply["data"]["t"].get<std::string>());
    // 120 minutes are 7200000 ms. The tolerance of a minute covers the time between the server's
    // reading of its clock and this one.
    EXPECT_NEAR(static_cast<double>(serverMs), static_cast<double>(platform::UtcNowMs() + 120 * 60000),
                60000.0);

    auto deviceClock = client.Get(Url(cdn, SignedPath("2210.mp3", NowStamp())));
    // Stamp takes seconds, hence the division. To this server the device's stamp is two hours old
    // and is refused, while the stamp from its own time is accepted.
    auto serverClock = client.Get(Url(cdn, SignedPath("2210.mp3", Stamp(serverMs / 1000))));
    ASSERT_TRUE(RunToEnd(client, *deviceClock));
    ASSERT_TRUE(RunToEnd(client, *serverClock));
    EXPECT_EQ(deviceClock->ResponseCode(), 403);
    EXPECT_EQ(serverClock->ResponseCode(), 200);
    EXPECT_EQ(Stats(cdn)["time"], 1);
}

TEST_F(CdnTest, SilentTimeServiceTimesOut) {
    auto& cdn = StartCdn({"--silent-time"});
    HttpClient client(certsA.ca);
    // 300 ms is far below RunToEnd's 15 s, so it is the client's own timeout that ends the
    // request.
    auto r = client.Get(TimeUrl(cdn), WithTimeout(300));
    ASSERT_TRUE(RunToEnd(client, *r));
    EXPECT_EQ(r->State(), HttpState::Failed);
    EXPECT_TRUE(r->IsTimeout());
    // 0 means that no reply came at all.
    EXPECT_EQ(r->ResponseCode(), 0);
}

TEST_F(CdnTest, PeerMustChainToTheConfiguredCa) {
    auto& cdn = StartCdn({}, certsB);
    // Made once for the three cases, so the URL is the same and only the trusted CA differs.
    const std::string url = Url(cdn, SignedPath("2210.mp3", NowStamp()));
    struct Case {
        const char* what;
        fs::path ca;
        bool accepted;
    };
    // An empty path makes the client use the system's roots. The accepted case has to stay last:
    // the folder is not cleared between cases, and its file would break the check for no files.
    const Case cases[] = {
        {"another CA", certsA.ca, false},
        {"the system's roots", {}, false},
        {"the server's own CA", certsB.ca, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HttpClient client(c.ca);
        HttpOptions options;
        options.downloadTo = Target("2210.mp3");
        auto r = client.Get(url, options);
        ASSERT_TRUE(RunToEnd(client, *r));
        if (c.accepted) {
            EXPECT_EQ(r->ResponseCode(), 200) << r->Error();
            EXPECT_TRUE(r->FileWritten());
        } else {
            EXPECT_EQ(r->State(), HttpState::Failed);
            // The connection is refused during the TLS handshake, before an HTTP status can
            // arrive.
            EXPECT_EQ(r->ResponseCode(), 0);
            EXPECT_FALSE(r->Error().empty());
            EXPECT_TRUE(nettest::FilesIn(downloads).empty());
        }
    }
}

TEST_F(CdnTest, CancelledAndDroppedRequestsStopAndLeaveNoFile) {
    // The delay is much longer than the polling below, about 100 ms, so both requests are still
    // waiting when they are stopped.
    auto& cdn = StartCdn({"--delay-ms", "10000"});
    HttpClient client(certsA.ca);
    HttpOptions options;
    options.downloadTo = Target("2210.mp3");
    auto cancelled = client.Get(Url(cdn, SignedPath("2210.mp3", NowStamp())), options);
    auto dropped = client.Get(Url(cdn, SignedPath("2210.mp3", NowStamp())), options);
    for (int i = 0; i < 50; ++i) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(client.ActiveCount(), 2u);
    cancelled->Cancel();
    // Cancel takes effect at once, without a poll in between.
    EXPECT_EQ(cancelled->State(), HttpState::Cancelled);
    // Letting go of the last handle is the other way to stop a request; the next poll removes it,
    // which the count of 0 confirms.
    dropped.reset();
    client.Poll();
    EXPECT_EQ(client.ActiveCount(), 0u);
    EXPECT_FALSE(cancelled->FileWritten());
    EXPECT_TRUE(nettest::FilesIn(downloads).empty());
}

}  // namespace
