// What nginx adds as the production edge: caching and CORS headers, the web build's page,
// the key rotated by replacing its file, no secret in its logs, and scripts/serve's checks.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/edge/EdgeServers.h"
#include "tests/net/CdnProcess.h"
#include "tests/support/BuildPaths.h"

namespace {

using namespace edgetest;

std::string ServeScript() { return std::string(CADENCE_SOURCE_DIR) + "/scripts/serve"; }

// The temporary stream is closed at the end of its statement, so the text is on file before the
// function returns.
void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Replaces a file the way a deployment does: a new file renamed over the old one.
void ReplaceFile(const fs::path& file, const std::string& text) {
    // The temporary name is in the same folder, as in sign.key.new beside sign.key, so the rename
    // stays within one file system.
    fs::path temp = file;
    temp += ".new";
    WriteFile(temp, text);
    // The rename swaps the name in one step: a reader opens either the whole old file or the whole
    // new one, never a half-written key.
    fs::rename(temp, file);
}

// Works on the nginx that the suite's fixture started and shares with other tests, so these tests
// only send requests to it. Tests that change files or stop the server use ServeOwn.
class NginxEdge : public ::testing::Test {
  protected:
    void SetUp() override {
        song = ReadFile(SongRoot() / "mp3" / "2210.mp3");
        // Missing content skips the test, while a missing server fails it. Either way SetUp
        // returns here and the test body does not run.
        if (song.empty()) GTEST_SKIP() << "songs are not generated (build the content first)";
        auto loaded = LoadServer("nginx");
        ASSERT_TRUE(loaded) << "nginx is not up: run the suite through ctest, its fixtures start it";
        server = *loaded;
        key = Key();
    }
    std::string SignedUrl(int minutesFromNow = 0) const {
        // A new stamp is made at each call, so two calls may give different URLs for the same
        // song.
        return server.Base() + SignedPath("2210.mp3", ServerStamp(minutesFromNow), key);
    }

    Server server;
    std::string key;
    std::string song;
};

TEST_F(NginxEdge, ASongCarriesTheHeadersACdnCachesBy) {
    // Offers compression on purpose: the reply must still come without an encoding and with the
    // song's own length.
    const Reply reply = Fetch(SignedUrl(), {"GET", {"Accept-Encoding: gzip, br"}});
    ASSERT_EQ(reply.code, 200) << reply.error;
    EXPECT_EQ(reply.Header("content-type"), "audio/mpeg");
    EXPECT_EQ(reply.Header("content-length"), std::to_string(song.size()));
    EXPECT_FALSE(reply.Has("content-encoding")) << "songs are sent as they are";
    EXPECT_EQ(reply.Header("cache-control"), "public, max-age=31536000, immutable");
    EXPECT_EQ(reply.Header("accept-ranges"), "bytes");
    const std::string etag = reply.Header("etag");
    ASSERT_FALSE(etag.empty());
    // Compared inside EXPECT_TRUE so that a failure does not print two whole songs.
    EXPECT_TRUE(reply.body == song);

    // A cache that holds the song revalidates it without the body; a new URL of the same song
    // has the same tag.
    const Reply again = Fetch(SignedUrl(-1), {"GET", {"If-None-Match: " + etag}});
    EXPECT_EQ(again.code, 304);
    EXPECT_EQ(again.body, "");
}

TEST_F(NginxEdge, RefusalsAreNeverCachedAndAlwaysSized) {
    const std::string stamp = ServerStamp();
    // One URL for each way to be turned away. The first counts on a window shorter than 60
    // minutes; the second has a valid signature, so it fails only because the song is missing.
    const std::string urls[] = {
        SignedUrl(-60),                                           // 403
        server.Base() + SignedPath("2299.mp3", stamp, key),       // 404 after the check
        server.Base() + "/" + stamp + "/x/mp3/../../etc/passwd",  // 400 or 404
    };
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        const Reply reply = Fetch(url);
        EXPECT_GE(reply.code, 400);
        // A 400 can be given before nginx picks a location, so the caching header is asked only of
        // the other refusals.
        if (reply.code != 400) {
            EXPECT_EQ(reply.Header("cache-control"), "no-store");
        }
        // The announced length must match the body received, so a client knows where a refusal
        // ends.
        EXPECT_EQ(reply.Header("content-length"), std::to_string(reply.body.size()));
    }
}

TEST_F(NginxEdge, ThePageMayReadSongsAndTheTime) {
    const std::string origin = server.Base();  // the page is served from the same host by default
    // Sends Origin and Range together, because the partial reply needs the cross-origin headers as
    // much as a full one: bytes 0 to 99 come back as a 206.
    const Reply songReply = Fetch(SignedUrl(), {"GET", {"Origin: " + origin, "Range: bytes=0-99"}});
    EXPECT_EQ(songReply.code, 206);
    EXPECT_EQ(songReply.Header("access-control-allow-origin"), origin);
    EXPECT_NE(songReply.Header("access-control-expose-headers").find("Content-Range"), std::string::npos);
    EXPECT_EQ(songReply.Header("cross-origin-resource-policy"), "cross-origin");

    // The preflight a browser sends before a cross-origin request with a header of its own. It
    // goes to the signed URL itself and must be answered with no content, naming Range as allowed.
    const Reply preflight = Fetch(SignedUrl(), {"OPTIONS",
                                                {"Origin: " + origin, "Access-Control-Request-Method: GET",
                                                 "Access-Control-Request-Headers: range"}});
    EXPECT_EQ(preflight.code, 204);
    EXPECT_EQ(preflight.Header("access-control-allow-origin"), origin);
    EXPECT_EQ(preflight.Header("access-control-allow-headers"), "Range");

    // The page is served over HTTPS, so it asks the time there.
    const Reply time = Fetch(server.Base() + "/time", {"GET", {"Origin: " + origin}});
    EXPECT_EQ(time.code, 200);
    EXPECT_EQ(time.Header("content-type"), "application/json");
    EXPECT_EQ(time.Header("cache-control"), "no-store");
    EXPECT_EQ(time.Header("access-control-allow-origin"), origin);
}

// An nginx of the test's own: a key file and a web page that the test changes.
class ServeOwn : public ::testing::Test {
  protected:
    // Takes songs and certificates from the suite's fixtures; the key, the web page and all that
    // nginx writes belong to this test's scratch folder.
    void SetUp() override {
        if (ReadFile(SongRoot() / "mp3" / "2210.mp3").empty()) GTEST_SKIP() << "songs are not generated";
        ASSERT_TRUE(fs::exists(CaFile()))
            << "run the suite through ctest, its fixtures make the certificates";
        keyFile = scratch.Path() / "keys" / "sign.key";
        WriteFile(keyFile, std::string(keyA) + "\n");
        web = scratch.Path() / "web";
        WriteFile(web / "index.html", "<!doctype html><title>Cadence</title><script src=game.js></script>\n");
        // The 4096 spaces make the script long and easy to compress, which gives the later gzip
        // check something to work on.
        WriteFile(web / "game.js",
                  "// the game's loader\n" + std::string(4096, ' ') + "console.log('cadence');\n");
        // The length is given because the text starts with a zero byte; without it the string
        // would end up empty. These 8 bytes are the WebAssembly magic and version 1.
        WriteFile(web / "game.wasm", std::string("\0asm\1\0\0\0", 8));
    }
    // Runs before the members are destroyed, so nginx is stopped while the scratch folder object
    // still exists. A test that stops the server itself clears the flag first.
    void TearDown() override {
        if (started) Serve({"stop"});
    }

    // Adds the same prefix to each command, so that stop and reload reach the instance that start
    // made. The arguments come by value because they are edited here; the result is the script's
    // exit status.
    int Serve(std::vector<std::string> args) {
        args.insert(args.begin(), ServeScript());
        args.insert(args.end(), {"--prefix", (scratch.Path() / "nginx").string()});
        return nettest::RunProgram(args);
    }
    // Option and value alternate, and tests change a setting by replacing the entry after its
    // name, so new options must keep that pairing. With auto, the chosen ports become known
    // through the ports file.
    std::vector<std::string> Options() const {
        const fs::path certs = CaFile().parent_path();
        return {"--port",        "auto",
                "--time-port",   "auto",
                "--root",        SongRoot().string(),
                "--web-root",    web.string(),
                "--key-file",    keyFile.string(),
                "--cert",        (certs / "server.pem").string(),
                "--cert-key",    (certs / "server.key").string(),
                "--ports-file",  (scratch.Path() / "ports").string(),
                "--page-origin", kPageOrigin};
    }
    bool Start() {
        auto args = Options();
        args.insert(args.begin(), "start");
        // Set before the ports are read, so TearDown still stops a server whose ports file turns
        // out unreadable.
        started = Serve(args) == 0;
        std::ifstream in(scratch.Path() / "ports");
        return started && static_cast<bool>(in >> server.port >> server.timePort);
    }
    // A log that does not exist adds nothing, so an empty result does not prove that nginx logged
    // nothing.
    std::string Logs() const {
        return ReadFile(scratch.Path() / "nginx" / "logs" / "access.log") +
               ReadFile(scratch.Path() / "nginx" / "logs" / "error.log");
    }

    static constexpr const char* kPageOrigin = "https://play.cadence.example";
    // Both keys have 32 characters, the length SignedUrlTest demands of the suite's key, so only
    // their content tells them apart.
    static constexpr const char* keyA = "firstkeyoftheedgeforcadencesongs";
    static constexpr const char* keyB = "secondkeyafterrotationofthesongs";
    nettest::ScratchDir scratch;
    fs::path keyFile;
    fs::path web;
    // The ports stay 0 until Start has read them.
    Server server{"nginx"};
    bool started = false;
};

// Walks one server through a whole rotation: old key, both keys, new key, a note in the file, no
// file, stop. The order matters, since each step builds on the key file the previous one left.
TEST_F(ServeOwn, TheKeyIsRotatedByReplacingItsFile) {
    ASSERT_TRUE(Start());
    // One stamp serves the whole test, so a changed answer comes from the key file and not from a
    // new URL. The steps must therefore finish within the window.
    const std::string stamp = ServerStamp();
    const std::string byA = server.Base() + SignedPath("2210.mp3", stamp, keyA);
    const std::string byB = server.Base() + SignedPath("2210.mp3", stamp, keyB);
    const Reply first = Fetch(byA);
    EXPECT_EQ(first.code, 200);
    EXPECT_EQ(first.Header("access-control-allow-origin"), kPageOrigin);
    // Refused before the rotation, which shows that the 200 further down comes from the replaced
    // file.
    EXPECT_EQ(Fetch(byB).code, 403);

    // The new key first; the old one stays accepted until every player has the new release.
    ReplaceFile(keyFile, "# the next key, then the old one\n" + std::string(keyB) + "\n" + keyA + "\n");
    // No reload was asked for since the file was replaced, so nginx has to pick up the new content
    // by itself.
    EXPECT_EQ(Fetch(byA).code, 200);
    EXPECT_EQ(Fetch(byB).code, 200);
    ReplaceFile(keyFile, std::string(keyB) + "\n");
    EXPECT_EQ(Serve({"reload"}), 0);
    // The URL is unchanged and worked a moment ago; it fails now only because its key has left the
    // file.
    EXPECT_EQ(Fetch(byA).code, 403);
    EXPECT_EQ(Fetch(byB).code, 200);

    // A note in the key file signs nothing.
    const std::string note = "# rotated";
    ReplaceFile(keyFile, note + "\n" + keyB + "\n");
    // Signs with the text of the note line itself, which would be accepted if every line of the
    // file were taken as a key.
    EXPECT_EQ(Fetch(server.Base() + SignedPath("2210.mp3", stamp, note)).code, 403);
    EXPECT_EQ(Fetch(byB).code, 200);

    // A key file that cannot be read is a server fault, never a free pass.
    fs::remove(keyFile);
    EXPECT_EQ(Fetch(byB).code, 500);

    // Neither key, nor a signature, in the configuration or the logs.
    const std::string written = ReadFile(scratch.Path() / "nginx" / "conf" / "nginx.conf") + Logs();
    // Proves first that the request was logged, with its signature masked. Otherwise the search
    // for secrets below would pass on an empty log.
    EXPECT_NE(Logs().find("/***/mp3/2210.mp3"), std::string::npos) << Logs();
    // The offset 13 skips the 12 digits of the stamp and the slash; the next 32 characters are the
    // signature.
    for (const std::string& secret :
         {std::string(keyA), std::string(keyB), byA.substr(byA.find(stamp) + 13, 32),
          byB.substr(byB.find(stamp) + 13, 32)}) {
        EXPECT_EQ(written.find(secret), std::string::npos) << secret;
    }

    EXPECT_EQ(Serve({"stop"}), 0);
    // Keeps TearDown from stopping the server a second time.
    started = false;
    // Needs a transport error: any HTTP answer, even a refusal, would leave error empty and show a
    // server still running.
    EXPECT_NE(Fetch(byB).error, "") << "still answering after the stop";
    EXPECT_FALSE(fs::exists(scratch.Path() / "nginx" / "nginx.pid"));
}

TEST_F(ServeOwn, ThePageIsServedWithItsTypesAndIsolated) {
    ASSERT_TRUE(Start());
    struct Case {
        const char* path;
        const char* type;
    };
    const Case cases[] = {
        {"/play/", "text/html"},
        {"/play/index.html", "text/html"},
        {"/play/game.js", "application/javascript"},
        {"/play/game.wasm", "application/wasm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const Reply reply = Fetch(server.Base() + c.path);
        EXPECT_EQ(reply.code, 200) << reply.error;
        // Only the beginning is compared, so "text/html; charset=utf-8" passes for "text/html",
        // whose 9 characters are cut from the reply.
        EXPECT_EQ(reply.Header("content-type").substr(0, std::string(c.type).size()), c.type);
        // Together these two headers put the page in the browser's cross-origin isolated state,
        // which shared memory in WebAssembly depends on.
        EXPECT_EQ(reply.Header("cross-origin-opener-policy"), "same-origin");
        EXPECT_EQ(reply.Header("cross-origin-embedder-policy"), "require-corp");
        EXPECT_EQ(reply.Header("cache-control"), "no-cache");
        EXPECT_FALSE(reply.Header("etag").empty());
    }
    // Fetch does not ask curl to decode, so the encoding header and the compressed body arrive as
    // sent.
    EXPECT_EQ(
        Fetch(server.Base() + "/play/game.js", {"GET", {"Accept-Encoding: gzip"}}).Header("content-encoding"),
        "gzip");
    EXPECT_EQ(Fetch(server.Base() + "/play/missing.js").code, 404);
    const Reply root = Fetch(server.Base() + "/");
    EXPECT_EQ(root.code, 302);
    // Compares the last 6 characters, the length of "/play/", so a full URL and a bare path both
    // pass.
    EXPECT_EQ(root.Header("location").substr(root.Header("location").size() - 6), "/play/");
    // Plain HTTP carries the time service and sends everything else to HTTPS.
    const Reply plain = Fetch("http://127.0.0.1:" + std::to_string(server.timePort) + "/play/");
    EXPECT_EQ(plain.code, 301);
    EXPECT_EQ(plain.Header("location"), server.Base() + "/play/");
}

TEST_F(ServeOwn, APortAlreadyTakenIsReportedAndTheServerThereGoesOn) {
    ASSERT_TRUE(Start());
    const std::string url = server.Base() + SignedPath("2210.mp3", ServerStamp(), keyA);
    ASSERT_EQ(Fetch(url).code, 200);
    // A second server on the same port, from a prefix of its own.
    auto args = Options();
    // Stopping one short of the end keeps args[i + 1] inside the list. Only the HTTPS port is made
    // to collide; the time port stays on auto.
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--port") args[i + 1] = std::to_string(server.port);
        if (args[i] == "--ports-file") args[i + 1] = (scratch.Path() / "second.ports").string();
    }
    // Calls the script directly, because Serve would add the first server's prefix and the two
    // would share one folder.
    args.insert(args.begin(), {ServeScript(), "start"});
    args.insert(args.end(), {"--prefix", (scratch.Path() / "second").string()});
    // Status 1 stands for a failed start, apart from the 2 that the check test expects for bad
    // options or files.
    EXPECT_EQ(nettest::RunProgram(args), 1);
    // Neither a ports file nor a pid file may remain, or a later reader would take the second
    // server for a running one.
    EXPECT_FALSE(fs::exists(scratch.Path() / "second.ports"));
    EXPECT_FALSE(fs::exists(scratch.Path() / "second" / "nginx.pid"));
    EXPECT_EQ(Fetch(url).code, 200);
}

TEST_F(ServeOwn, CheckValidatesTheConfigurationAndItsFiles) {
    // Starts from the valid options and changes a single value, so a failing check can be put down
    // to that option.
    auto with = [&](const std::string& option, const std::string& value) {
        auto args = Options();
        for (size_t i = 0; i + 1 < args.size(); ++i) {
            if (args[i] == option) args[i + 1] = value;
        }
        args.insert(args.begin(), "--check");
        return Serve(args);
    };
    const fs::path emptyKey = scratch.Path() / "empty.key";
    // The file exists but holds only a line break, which is a different case from the missing
    // file.
    WriteFile(emptyKey, "\n");
    // Replaces the root with the value it already had: the control that shows the unchanged
    // options pass.
    EXPECT_EQ(with("--root", SongRoot().string()), 0);
    EXPECT_EQ(with("--key-file", (scratch.Path() / "none.key").string()), 2);
    EXPECT_EQ(with("--key-file", emptyKey.string()), 2);
    EXPECT_EQ(with("--cert", (scratch.Path() / "none.pem").string()), 2);
    // Ports end at 65535.
    EXPECT_EQ(with("--port", "70000"), 2);
    // A semicolon ends a directive in nginx's configuration, so such a path must be turned down
    // before it is written there.
    EXPECT_EQ(with("--root", (scratch.Path() / "a;b").string()), 2);
    EXPECT_EQ(Serve({"--check", "--no-such-option"}), 2);
    // A certificate nginx cannot load fails the check itself.
    const fs::path badCert = scratch.Path() / "bad.pem";
    WriteFile(badCert, "not a certificate\n");
    // Any failure will do, since this one comes from loading the certificate and not from the
    // script's own checks of its options.
    EXPECT_NE(with("--cert", badCert.string()), 0);
    EXPECT_FALSE(fs::exists(scratch.Path() / "nginx" / "nginx.pid")) << "a check starts nothing";
}

}  // namespace
