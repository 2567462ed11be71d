// What the game's client gets from each content server for a signed song URL, a refused
// one, a path that tries to leave the song folder, a HEAD, a range and the time service:
// the same table runs against cadence-cdn and against nginx.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "music/UrlPath.h"
#include "platform/core/Clock.h"
#include "platform/net/HttpClient.h"
#include "tests/edge/EdgeServers.h"
#include "tests/net/CdnProcess.h"

namespace {

using namespace edgetest;
using platform::HttpClient;
using platform::HttpOptions;
using platform::HttpRequest;
using platform::HttpState;

// The client advances only when polled, so this loop drives the transfer, for at most 20 s. False
// means the request was still open at the deadline, and the callers then stop their test.
bool RunToEnd(HttpClient& client, const HttpRequest& request) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
        client.Poll();
        // Gives up the processor between polls instead of spinning on it.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    client.Poll();
    return request.IsDone();
}

// Runs each test once per server name given at the end, with songs, key and rule read afresh and a
// scratch folder of its own.
class EachServer : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        song = ReadFile(SongRoot() / "mp3" / "2210.mp3");
        if (song.empty()) GTEST_SKIP() << "songs are not generated (build the content first)";
        auto loaded = LoadServer(GetParam());
        ASSERT_TRUE(loaded) << GetParam() << " is not up: run the suite through ctest, its fixtures start it";
        server = *loaded;
        key = Key();
        // Stops a run without a proper key here, where the cause is plain, instead of at a row of
        // unexplained 403 replies.
        ASSERT_EQ(key.size(), 32u);
        rule = LoadRule();
        // Also catches a rule file that could not be read, which leaves -1. The window tests step
        // one minute inside the limit and need room for it.
        ASSERT_GT(rule.windowMinutes, 2);
    }

    std::string Url(const std::string& path) const { return server.Base() + path; }
    fs::path Target() const { return scratch.Path() / "mp3" / "2210.mp3"; }

    Server server;
    std::string key;
    std::string song;
    SignedUrlRule rule;
    nettest::ScratchDir scratch;
};

TEST_P(EachServer, ASignedUrlDownloadsTheWholeSong) {
    HttpClient client(CaFile());
    HttpOptions options;
    options.downloadTo = Target();
    auto r = client.Get(Url(SignedPath("2210.mp3", ServerStamp(), key)), options);
    ASSERT_TRUE(RunToEnd(client, *r));
    EXPECT_EQ(r->State(), HttpState::Done) << r->Error();
    EXPECT_EQ(r->ResponseCode(), 200);
    EXPECT_TRUE(r->FileWritten());
    EXPECT_EQ(r->Total(), static_cast<int64_t>(song.size()));
    EXPECT_TRUE(ReadFile(Target()) == song) << "the cached file differs from the song";
    // The song must be the only file left, so a partial or temporary file beside it would fail the
    // test.
    EXPECT_EQ(nettest::FilesIn(scratch.Path()), std::vector<std::string>{"mp3/2210.mp3"});
}

TEST_P(EachServer, OnlyAUrlSignedWithinTheWindowIsServed) {
    const int w = rule.windowMinutes;
    const int64_t now = platform::UnixNowSeconds();
    std::string badSignature = SignedPath("2210.mp3", ServerStamp(), key);
    // Index 14 is the first hex digit, after a slash, 12 stamp digits and another slash. Choosing
    // between two letters makes sure the digit really changes.
    badSignature[14] = badSignature[14] == 'a' ? 'b' : 'a';  // inside the 32 hex digits
    std::string capitals = SignedPath("2210.mp3", ServerStamp(), key);
    // Covers indexes 14 to 45, the whole signature; the digits in it stay as they are.
    for (size_t i = 14; i < 14 + 32; ++i) capitals[i] = static_cast<char>(std::toupper(capitals[i]));
    const std::string stamp = ServerStamp();

    struct Case {
        const char* what;
        std::string path;
        long code;
    };
    // The time cases keep off the limit itself, because a stamp counts whole minutes and the clock
    // moves on while the test runs: a window of 10 is tried at 9 and 12. The UTC case needs a zone
    // further from UTC than the window. Cases with a malformed stamp or name are still signed
    // correctly, so the signature is not what fails them.
    const Case cases[] = {
        {"a stamp just inside the window, behind", SignedPath("2210.mp3", ServerStamp(-(w - 1)), key), 200},
        {"a stamp just inside the window, ahead", SignedPath("2210.mp3", ServerStamp(w - 1), key), 200},
        {"a stamp past the window", SignedPath("2210.mp3", ServerStamp(-(w + 2)), key), 403},
        {"a stamp beyond the window ahead", SignedPath("2210.mp3", ServerStamp(w + 2), key), 403},
        {"a stamp in UTC, not the server's zone", SignedPath("2210.mp3", Stamp(now, 0), key), 403},
        {"a stamp that is not a date", SignedPath("2210.mp3", "202613450000", key), 403},
        {"a short stamp", SignedPath("2210.mp3", stamp.substr(0, 10), key), 403},
        {"a wrong signature", badSignature, 403},
        {"the signature in capitals", capitals, 403},
        {"signed with another key", SignedPath("2210.mp3", stamp, std::string(32, 'x')), 403},
        {"a song that is not there", SignedPath("2299.mp3", stamp, key), 404},
        {"an id that is not plain digits", SignedPath("22a0.mp3", stamp, key), 404},
        {"not a song file", SignedPath("2210.ogg", stamp, key), 404},
        {"no signature", "/" + stamp + "/mp3/2210.mp3", 404},
        {"the folder itself", "/mp3/2210.mp3", 404},
    };
    HttpClient client(CaFile());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // Clears the file of the previous case, so what is checked below was written by this one.
        // The error code overload lets a file that is not there pass.
        fs::remove(Target(), ec);
        HttpOptions options;
        options.downloadTo = Target();
        auto r = client.Get(Url(c.path), options);
        ASSERT_TRUE(RunToEnd(client, *r));
        EXPECT_EQ(r->ResponseCode(), c.code);
        // A refusal's body must not be stored, or the game would find an error text in place of
        // its song.
        EXPECT_EQ(r->FileWritten(), c.code == 200);
        if (c.code == 200) {
            EXPECT_TRUE(ReadFile(Target()) == song);
        }
    }
}

TEST_P(EachServer, APathThatTriesToLeaveTheFolderGetsNothing) {
    const std::string stamp = ServerStamp();
    const std::string signedSong = SignedPath("2210.mp3", stamp, key);
    // Cuts off the song path and keeps "/stamp/signature". Each case then carries a signature that
    // is valid for the real song, joined to a path it was not made for.
    const std::string prefix = signedSong.substr(0, signedSong.size() - std::string("/mp3/2210.mp3").size());
    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"a dot segment inside", prefix + "/mp3/../mp3/2210.mp3"},
        {"dot segments to the key", prefix + "/../../sign.key"},
        {"encoded slashes", prefix + "/mp3/..%2f..%2f..%2fsign.key"},
        {"encoded slashes in capitals", prefix + "/mp3/..%2F..%2F2210.mp3"},
        {"encoded dots", prefix + "/mp3/%2e%2e/%2e%2e/sign.key"},
        {"a double slash", prefix + "//mp3/2210.mp3"},
        {"a double slash at the start", "/" + signedSong},
        {"a backslash", prefix + "/mp3\\2210.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Uses Fetch because it sends dot segments as written; a client that tidied the path would
        // never put these cases to the server.
        const Reply reply = Fetch(Url(c.path));
        // The server has to answer: a dropped connection is not accepted as a refusal.
        ASSERT_EQ(reply.error, "");
        // nginx refuses a path that climbs above its root before any location: 400.
        EXPECT_TRUE(reply.code == 404 || (reply.code == 400 && server.name == "nginx")) << reply.code;
        // Looks for the key itself in the reply, and the size limit below rules out a whole song
        // being sent.
        EXPECT_EQ(reply.body.find(key), std::string::npos);
        EXPECT_LT(reply.body.size(), size_t{4096});
    }
}

TEST_P(EachServer, AHeadRequestAnnouncesTheSongWithoutSendingIt) {
    HttpClient client(CaFile());
    HttpOptions options;
    options.headOnly = true;  // the game's probe of a URL
    auto r = client.Get(Url(SignedPath("2210.mp3", ServerStamp(), key)), options);
    ASSERT_TRUE(RunToEnd(client, *r));
    EXPECT_EQ(r->ResponseCode(), 200) << r->Error();
    // Nothing may arrive as body, although the reply announces the song's full length.
    EXPECT_EQ(r->Downloaded(), 0);

    Request head;
    head.method = "HEAD";
    const Reply reply = Fetch(Url(SignedPath("2210.mp3", ServerStamp(), key)), head);
    EXPECT_EQ(reply.code, 200) << reply.error;
    EXPECT_EQ(reply.Header("content-length"), std::to_string(song.size()));
    EXPECT_EQ(reply.body, "");
    // The signature check applies to HEAD as well: a stamp two minutes past the window is refused.
    EXPECT_EQ(Fetch(Url(SignedPath("2210.mp3", ServerStamp(-(rule.windowMinutes + 2)), key)), head).code,
              403);
}

TEST_P(EachServer, ARangeGetsJustThoseBytes) {
    const std::string url = Url(SignedPath("2210.mp3", ServerStamp(), key));
    const std::string size = std::to_string(song.size());
    struct Case {
        const char* range;
        size_t from;
        size_t length;
    };
    // Both ends of a range are included, so 1000-1999 is 1000 bytes, and -500 means the last 500.
    // The open range needs a song longer than 2000000 bytes.
    const Case cases[] = {
        {"bytes=1000-1999", 1000, 1000},
        {"bytes=-500", song.size() - 500, 500},
        {"bytes=2000000-", 2000000, song.size() - 2000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        const Reply reply = Fetch(url, {"GET", {std::string("Range: ") + c.range}});
        EXPECT_EQ(reply.code, 206) << reply.error;
        EXPECT_TRUE(reply.body == song.substr(c.from, c.length));
        // The last index is from + length - 1: for the first case the header reads "bytes
        // 1000-1999/" followed by the song's size.
        EXPECT_EQ(reply.Header("content-range"), "bytes " + std::to_string(c.from) + "-" +
                                                     std::to_string(c.from + c.length - 1) + "/" + size);
        EXPECT_EQ(reply.Header("content-length"), std::to_string(c.length));
    }
    // Byte positions start at 0, so the size itself is the first position past the end, and no
    // byte can satisfy the range.
    EXPECT_EQ(Fetch(url, {"GET", {"Range: bytes=" + size + "-"}}).code, 416);
    // A range of a refused URL is still refused.
    EXPECT_EQ(
        Fetch(Url(SignedPath("2210.mp3", ServerStamp(), std::string(32, 'x'))), {"GET", {"Range: bytes=0-9"}})
            .code,
        403);
}

TEST_P(EachServer, TheTimeServiceAnswersAsTheGameReadsIt) {
    HttpClient client(CaFile());
    auto r = client.Get(server.TimeUrl());
    ASSERT_TRUE(RunToEnd(client, *r));
    ASSERT_EQ(r->ResponseCode(), 200) << r->Error();
    // Parses the reply with the game's own code, so a change of format that the game cannot read
    // fails here.
    const auto reply = UrlPath::GetTimeDataByString(r->Body());
    ASSERT_TRUE(reply) << r->Body();
    EXPECT_EQ(reply->api, "cadence.time.now");
    EXPECT_EQ(reply->v, "1.0");
    EXPECT_EQ(reply->ret, std::vector<std::string>{"SUCCESS::ok"});
    ASSERT_FALSE(reply->data.t.empty());
    // Checks for digits only, since the text is converted to a number next.
    EXPECT_EQ(reply->data.t.find_first_not_of("0123456789"), std::string::npos) << reply->data.t;
    // The time is in milliseconds, so server and test may differ by up to 5 s.
    EXPECT_NEAR(static_cast<double>(std::stoll(reply->data.t)), static_cast<double>(platform::UtcNowMs()),
                5000.0);
    // The stamp the game makes of it is one the server takes.
    const auto stamp = UrlPath::ServerStamp(reply->data.t);
    ASSERT_TRUE(stamp);
    // Closes the circle: the server's time becomes a stamp, the stamp a signed URL, and the same
    // server must accept it. HEAD is enough for that and spares the download.
    EXPECT_EQ(Fetch(Url(SignedPath("2210.mp3", *stamp, key)), {"HEAD", {}}).code, 200);
}

TEST_P(EachServer, APageFromAnotherOriginMayReadSongsRefusalsAndTheTime) {
    // The page is served from the server's own HTTPS origin; a browser reads a reply to it
    // only when that origin is allowed, and a range's headers only when they are exposed.
    const std::string origin = server.Base();
    const std::string originHeader = "Origin: " + origin;
    // Hides the fixture's member of the same name: in this test, song is a URL and not the file's
    // bytes.
    const std::string song = Url(SignedPath("2210.mp3", ServerStamp(), key));
    struct Case {
        const char* what;
        std::string url;
        Request request;
        long code;
    };
    const Case cases[] = {
        {"song", song, {"GET", {originHeader}}, 200},
        {"range", song, {"GET", {originHeader, "Range: bytes=0-9"}}, 206},
        {"refusal",
         Url(SignedPath("2210.mp3", ServerStamp(), std::string(32, 'x'))),
         {"GET", {originHeader}},
         403},
        {"time over http", server.TimeUrl(), {"GET", {originHeader}}, 200},
        {"time over https", Url("/time"), {"GET", {originHeader}}, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Reply reply = Fetch(c.url, c.request);
        EXPECT_EQ(reply.code, c.code) << reply.error;
        // Checked for the 403 as well: without this header a page could not tell a refusal from a
        // network failure.
        EXPECT_EQ(reply.Header("access-control-allow-origin"), origin);
        // Only the plain song request goes on to the headers below; the range, the refusal and
        // both time requests stop here.
        if (c.code != 200 || c.url != song) continue;
        EXPECT_NE(reply.Header("access-control-expose-headers").find("Content-Range"), std::string::npos);
        EXPECT_EQ(reply.Header("cross-origin-resource-policy"), "cross-origin");
    }

    const Reply preflight = Fetch(song, {"OPTIONS",
                                         {originHeader, "Access-Control-Request-Method: GET",
                                          "Access-Control-Request-Headers: range"}});
    EXPECT_EQ(preflight.code, 204) << preflight.error;
    EXPECT_EQ(preflight.Header("access-control-allow-origin"), origin);
    // Searches within the list, so a server may allow further methods and headers beside the ones
    // needed.
    EXPECT_NE(preflight.Header("access-control-allow-methods").find("GET"), std::string::npos);
    EXPECT_NE(preflight.Header("access-control-allow-headers").find("Range"), std::string::npos);
    EXPECT_EQ(preflight.body, "");
}

// The values serve twice: as the names of the .ports files that LoadServer opens and, through the
// lambda, as the endings of the test names. GoogleTest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Servers, EachServer, ::testing::Values("cdn", "nginx"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
