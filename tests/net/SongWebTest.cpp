// Song downloads of the booted game against a real cadence-cdn on loopback ports: signed URLs,
// the server-time fallback, the cache, and the loading screen's failure path.

#include "frame/MessageCtrl.h"
#include "gameplay/GameLogic.h"
#include "music/LoadHttpMp3.h"
#include "music/LoadingMp3Ctrl.h"
#include "music/SongWebMgr.h"
#include "music/UrlPath.h"
#include "platform/core/Clock.h"
#include "platform/net/HttpClient.h"
#include "tests/net/CdnProcess.h"
#include "tests/support/TestSupport.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Goes both into the server's key file and into the game's cadence.cfg, so the two sides sign
// alike. It has letters beyond f, so the 32-hex-digit pattern in TearDown would miss it and it is
// searched for separately.
constexpr const char* kKey = "songwebtestsigningkeyforcadenceq";
constexpr const char* kPassword = "hunter2";

// The explicit length of 10 keeps the zero bytes of the ID3v2.4 header, at which a plain C string
// would end. Equal size and seed give equal bytes; a size below 10 still returns the whole header.
std::string SongBytes(size_t size, uint32_t seed) {
    std::string bytes = std::string("ID3\x04\x00\x00\x00\x00\x00\x00", 10);
    while (bytes.size() < size) {
        seed = seed * 1664525u + 1013904223u;
        // Takes the top byte because the low bits of such a generator modulo 2^32 repeat after
        // short periods; the lowest one just alternates.
        bytes.push_back(static_cast<char>(seed >> 24));
    }
    return bytes;
}

// A missing file reads as an empty string, so comparing with a song's bytes fails instead of
// throwing.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Minutes the device's local clock is ahead of UTC, right now.
int LocalOffsetMinutes() {
    using namespace std::chrono;
    // One clock reading serves both sides of the subtraction, which leaves just the zone offset.
    // At 10:00 UTC on a UTC+2 device the local fields say 12:00; read as UTC that is 7200 s later,
    // so the result is 120. InStepOffset turns this into 120 - 480 = -360, and the server's UTC+8
    // reading then shows 12:00 too.
    const int64_t now = platform::UnixNowSeconds();
    const platform::DateTime l = platform::LocalDateTime(now);
    const sys_days day{year{l.year} / month{static_cast<unsigned>(l.month)} /
                       std::chrono::day{static_cast<unsigned>(l.day)}};
    const int64_t asUtc =
        duration_cast<seconds>(day.time_since_epoch()).count() + l.hour * 3600 + l.minute * 60 + l.second;
    return static_cast<int>((asUtc - now) / 60);
}

// The server reads stamps as UTC+8; this offset makes its clock agree with the device's.
int InStepOffset() { return LocalOffsetMinutes() - 8 * 60; }
// A device clock a day off.
int FarOffOffset() { return InStepOffset() + 24 * 60; }

// Twelve digits from year to minute, seconds dropped: 1710022400, which is 22:13:20 UTC on 9 March
// 2024, gives 202403100613.
std::string ServerStampAt(int64_t unixSeconds) {
    const auto t = platform::OffsetDateTime(unixSeconds, 8 * 60);
    return fmt::format("{:04}{:02}{:02}{:02}{:02}", t.year, t.month, t.day, t.hour, t.minute);
}

class SongWebTest : public ::testing::Test {
  protected:
    // Runs once for SongWebTest and once more for the parameterized suite below, which inherits
    // it. Tests within a suite share these certificates and songs, so a test must not change them.
    static void SetUpTestSuite() {
        scratch = std::make_unique<nettest::ScratchDir>();
        const fs::path base = scratch->Path();
        certs = nettest::MakeCerts(base / "certs");
        std::ofstream(base / "key.txt") << kKey << "\n";
        fs::create_directories(base / "root" / "mp3");
        for (int id : {2210, 2211, 2212}) {
            // The id goes into both size and seed, so song 2210 has 207010 bytes and no two songs
            // match; a mix-up of ids shows when the bytes are compared.
            songs[id] = SongBytes(200 * 1024 + id, static_cast<uint32_t>(id));
            std::ofstream(base / "root" / "mp3" / (std::to_string(id) + ".mp3"), std::ios::binary)
                << songs[id];
        }
    }
    static void TearDownTestSuite() { scratch.reset(); }

    void SetUp() override {
        ASSERT_FALSE(certs.ca.empty()) << "make-certs failed";
        // Cleared so that values from the shell running the tests cannot mix with the cadence.cfg
        // that StartCdn writes.
        for (const char* name :
             {"CADENCE_CDN_HOST", "CADENCE_SIGN_KEY", "CADENCE_TIME_URL", "CADENCE_CA_FILE"}) {
            unsetenv(name);
        }
        // These objects outlive a single test, so leftovers must go before the new game boots.
        ResetSingletons();
        game = std::make_unique<testing_support::BootedGame>();
        // Capturing starts after the boot, so the log counts in the tests do not include boot
        // messages.
        log = std::make_unique<testing_support::LogCapture>();
        ASSERT_EQ(GameLogic::Instance()->State(), GameState::Wind);
    }

    void TearDown() override {
        // An EXPECT, not an ASSERT, so that one bad exit does not keep the remaining servers from
        // being stopped or the log from being checked.
        for (auto& server : servers) EXPECT_EQ(server->Stop(), 0) << "no clean exit on SIGTERM";
        // Neither the key nor any signature (32 hex digits) reaches a log line.
        const std::regex signature("[0-9a-f]{32}");
        for (const auto& r : log->Records()) {
            EXPECT_EQ(r.text.find(kKey), std::string::npos) << r.text;
            EXPECT_EQ(r.text.find(kPassword), std::string::npos) << r.text;
            EXPECT_FALSE(std::regex_search(r.text, signature)) << r.text;
        }
        log.reset();
        // The singletons go while the booted game still exists; it is destroyed last.
        ResetSingletons();
        game.reset();
    }

    static void ResetSingletons() {
        // Asks first because Instance() on its own could create a screen merely to dispose of it.
        if (LoadingMp3Ctrl::HasInstance()) LoadingMp3Ctrl::Instance()->DisposeFrom();
        UrlPath::ResetInstance();
        SongWebMgr::ResetInstance();
        // A static callback would carry over into the next test, and the lambda passed by Fetch
        // captures the fixture, which is gone by then.
        HttpMp3Loader::downLoadSucces = nullptr;
    }

    // A server with the test key and songs; the game's settings point at it.
    nettest::CdnProcess& StartCdn(int clockOffsetMinutes, std::vector<std::string> faults = {}) {
        const fs::path base = scratch->Path();
        std::vector<std::string> options = {"--config",
                                            (base / "none.cfg").string(),
                                            "--key-file",
                                            (base / "key.txt").string(),
                                            "--root",
                                            (base / "root").string(),
                                            "--cert",
                                            certs.cert.string(),
                                            "--cert-key",
                                            certs.key.string(),
                                            "--clock-offset-minutes",
                                            std::to_string(clockOffsetMinutes)};
        options.insert(options.end(), faults.begin(), faults.end());
        // Held by pointer so that the reference returned below stays valid when a further server
        // makes the vector grow.
        servers.push_back(std::make_unique<nettest::CdnProcess>());
        std::string error;
        EXPECT_TRUE(servers.back()->Start(options, base, &error)) << error;
        auto& cdn = *servers.back();
        // Written after Start because the ports are known only then, so a test calls StartCdn
        // before its first Fetch and sets userInfo earlier still. The temporary stream closes at
        // the end of the statement, which puts the whole file on disk before the function returns.
        std::ofstream(game->DataFolder() / "cadence.cfg")
            << "cdn_host = " << userInfo << "127.0.0.1:" << cdn.Port() << "\n"
            << "sign_key = " << kKey << "\n"
            << "time_url = http://" << userInfo << "127.0.0.1:" << cdn.TimePort() << "/time\n"
            << "ca_file = " << certs.ca.string() << "\n";
        return cdn;
    }

    // Tests read success from this list: one entry per completion callback, so a repeated callback
    // shows as an extra id and a failed or dismissed download as an empty list.
    void Fetch(int songId) {
        HttpMp3Loader::LoadHttpMp3(songId, [this](int id) { completed.push_back(id); });
    }

    // Runs frames until the condition holds (true) or the limit passes (false).
    template <typename Pred>
    bool RunUntil(Pred done, std::chrono::milliseconds limit = std::chrono::seconds(15)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // The condition is tested before the deadline, so one that already holds runs no frame.
        // The limit is real time, and the short sleep leaves the server process room to answer
        // between frames.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            game->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // The condition is never true, so frames run for the whole span. Tests use it after the
    // awaited event to give an unwanted second one time to appear.
    void RunFor(std::chrono::milliseconds span) {
        RunUntil([] { return false; }, span);
    }

    // Uses a client of its own, polled here, so asking for the counters runs no game frames and
    // leaves the download under test as it was.
    nlohmann::json Stats(const nettest::CdnProcess& cdn) {
        platform::HttpClient client(certs.ca);
        auto r = client.Get("https://127.0.0.1:" + std::to_string(cdn.Port()) + "/_stats");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!r->IsDone() && std::chrono::steady_clock::now() < deadline) {
            client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(r->ResponseCode(), 200);
        // With exceptions turned off, a body that is not JSON gives a discarded value instead of
        // throwing out of the test.
        return nlohmann::json::parse(r->Body(), nullptr, false);
    }

    // A song missing from the counters counts as 0 requests.
    static int SongCount(const nlohmann::json& stats, int id) {
        return stats["songs"].value(std::to_string(id), 0);
    }

    // Lists the folder instead of looking for one name, so a leftover temporary file is noticed as
    // well.
    std::vector<std::string> CacheFiles() const { return nettest::FilesIn(game->DataFolder() / "mp3"); }

    static LoadingMp3Ctrl& Screen() { return *LoadingMp3Ctrl::Instance(); }

    static inline std::unique_ptr<nettest::ScratchDir> scratch;
    static inline nettest::Certs certs;
    // The served bytes by song id, kept in memory as the reference for the cached files.
    static inline std::map<int, std::string> songs;
    std::unique_ptr<testing_support::BootedGame> game;
    std::unique_ptr<testing_support::LogCapture> log;
    std::vector<std::unique_ptr<nettest::CdnProcess>> servers;
    std::vector<int> completed;
    // Put in front of the host of both URLs.
    std::string userInfo;
};

TEST_F(SongWebTest, SignedDownloadLandsInTheCacheAndIsNotFetchedAgain) {
    auto& cdn = StartCdn(InStepOffset());
    Screen().SetTitle(true, 2210, false);
    Fetch(2210);
    ASSERT_TRUE(RunUntil([&] { return !completed.empty(); })) << "no completion";
    // Time for a second completion to arrive; the comparison below would then see two ids.
    RunFor(std::chrono::milliseconds(50));

    EXPECT_EQ(completed, std::vector<int>{2210});
    EXPECT_EQ(ReadFile(SongWebMgr::CacheFile(2210)), songs[2210]);
    EXPECT_EQ(CacheFiles(), std::vector<std::string>{"2210.mp3"});
    EXPECT_FLOAT_EQ(SongWebMgr::Instance()->GetDownloadProgress(2210), 1.0f);
    EXPECT_EQ(Screen().title, LoadingMp3Ctrl::LoadingText);
    EXPECT_TRUE(log->Contains("First  : host 127.0.0.1:" + std::to_string(cdn.Port()) + " song 2210 stamp "));
    EXPECT_TRUE(log->Contains("signature ***"));
    const auto before = Stats(cdn);
    EXPECT_EQ(SongCount(before, 2210), 2) << "one probe and one download";
    EXPECT_EQ(before["time"], 0) << "the device clock was accepted";

    // The counters are read again after this second request; unchanged numbers prove that the file
    // came from the cache, since completion alone would look the same after a new download.
    Fetch(2210);
    ASSERT_TRUE(RunUntil([&] { return completed.size() == 2; }));
    EXPECT_EQ(completed.back(), 2210);
    const auto after = Stats(cdn);
    EXPECT_EQ(SongCount(after, 2210), 2) << "a cached song asks nothing";
    EXPECT_EQ(after["time"], 0);
}

TEST_F(SongWebTest, AFolderUnderTheCacheNameIsRemovedAndTheSongDownloaded) {
    StartCdn(InStepOffset());
    // A folder with something in it, and a link that leads nowhere.
    fs::create_directories(SongWebMgr::CacheFile(2210) / "inside");
    std::ofstream(SongWebMgr::CacheFile(2210) / "inside" / "file") << "x";
    fs::create_symlink(game->DataFolder() / "nowhere", SongWebMgr::CacheFile(2211));
    for (int id : {2210, 2211}) {
        SCOPED_TRACE(id);
        Fetch(id);
        ASSERT_TRUE(RunUntil([&] { return !completed.empty(); })) << "no completion";
        EXPECT_EQ(completed, std::vector<int>{id});
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SongWebMgr::CacheFile(id))));
        EXPECT_EQ(ReadFile(SongWebMgr::CacheFile(id)), songs[id]);
        completed.clear();
    }
    EXPECT_TRUE(log->Contains("removed what was in the way of"));
}

TEST_F(SongWebTest, FarOffDeviceClockFallsBackToServerTimeInUtcPlus8) {
    const int offset = FarOffOffset();
    auto& cdn = StartCdn(offset);
    // The start and end times bracket the moment at which the server gave its time. Stamps have no
    // seconds, so if a minute passes in between, either of the two may be logged, and both are
    // accepted below. The offset is in minutes, hence the factor 60.
    const int64_t start = platform::UnixNowSeconds() + offset * 60;
    Fetch(2211);
    ASSERT_TRUE(RunUntil([&] { return !completed.empty(); })) << "no completion";
    const int64_t end = platform::UnixNowSeconds() + offset * 60;

    EXPECT_EQ(completed, std::vector<int>{2211});
    EXPECT_EQ(ReadFile(SongWebMgr::CacheFile(2211)), songs[2211]);
    EXPECT_TRUE(log->Contains("device-clock URL answered 403"));
    const std::string prefix = "Server : host 127.0.0.1:" + std::to_string(cdn.Port()) + " song 2211 stamp ";
    EXPECT_TRUE(log->Contains(prefix + ServerStampAt(start) + " signature ***") ||
                log->Contains(prefix + ServerStampAt(end) + " signature ***"))
        << "expected the server's time in UTC+8";
    const auto stats = Stats(cdn);
    // One time request is enough: the download signed with the server's stamp is accepted and
    // nothing asks again.
    EXPECT_EQ(stats["time"], 1);
    EXPECT_EQ(SongCount(stats, 2211), 2) << "the refused probe, then the download";
}

TEST_F(SongWebTest, UserNameAndPasswordInTheSettingsStayOutOfTheLog) {
    // Must be set before StartCdn, which copies it into both URLs. The far-off clock then makes
    // the game use both of them, so the first URL, the server-time URL and the time service's
    // address each get logged.
    userInfo = std::string("cadence:") + kPassword + "@";
    auto& cdn = StartCdn(FarOffOffset());
    Fetch(2211);
    ASSERT_TRUE(RunUntil([&] { return !completed.empty(); })) << "no completion";
    EXPECT_EQ(ReadFile(SongWebMgr::CacheFile(2211)), songs[2211]);
    const std::string host = "host ***@127.0.0.1:" + std::to_string(cdn.Port()) + " song 2211";
    EXPECT_TRUE(log->Contains("First  : " + host));
    EXPECT_TRUE(log->Contains("Server : " + host));
    EXPECT_TRUE(log->Contains("time_url=http://***@127.0.0.1:"));
    // TearDown checks that no line holds the password.
}

TEST_F(SongWebTest, SilentTimeServiceFailsOnce) {
    // The clock has to be far off here, since with an accepted device stamp the time service would
    // not be asked at all.
    auto& cdn = StartCdn(FarOffOffset(), {"--silent-time"});
    // Keeps the wait for the silent service well inside the 15 s limit of RunUntil.
    UrlPath::Instance()->timeOutMs = 800;
    Screen().SetTitle(true, 2210, false);
    Fetch(2210);
    ASSERT_TRUE(RunUntil([&] { return Screen().title == LoadingMp3Ctrl::FailText; }));
    // Longer than the 800 ms timeout, so a retry would have time to fail too and raise the counts
    // below to 2.
    RunFor(std::chrono::milliseconds(1200));

    EXPECT_TRUE(completed.empty());
    EXPECT_EQ(log->Count("失败"), 1u);
    EXPECT_EQ(log->Count("song 2210: Network link failure"), 1u) << "the failure is shown once";
    EXPECT_FALSE(Screen().NetWork);
    EXPECT_TRUE(CacheFiles().empty());
    EXPECT_EQ(Stats(cdn)["time"], 1);
}

struct BrokenDownload {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // Extra command-line options that StartCdn appends to the server's usual ones.
    std::vector<std::string> faults;
};

class SongWebBrokenTest : public SongWebTest, public ::testing::WithParamInterface<BrokenDownload> {};

TEST_P(SongWebBrokenTest, ShowsNetworkLinkFailureAndCachesNothing) {
    // With the clocks in step the stamp is not what gets refused, so the failure comes from the
    // injected fault.
    StartCdn(InStepOffset(), GetParam().faults);
    Screen().SetTitle(true, 2212, false);
    Fetch(2212);
    ASSERT_TRUE(RunUntil([&] { return Screen().title == LoadingMp3Ctrl::FailText; }));
    RunFor(std::chrono::milliseconds(50));

    EXPECT_TRUE(completed.empty());
    EXPECT_TRUE(CacheFiles().empty()) << "neither the song nor a temporary file";
    EXPECT_EQ(log->Count("下载失败 song 2212"), 1u);
    EXPECT_EQ(SongWebMgr::Instance()->GetDownloadProgress(2212), 0.0f);
    // Taken after the failure text appeared and compared 30 frames later, which shows a bar that
    // would go on filling without a download.
    const float bar = Screen().progress;
    game->Frames(30);
    EXPECT_EQ(Screen().progress, bar) << "the bar stops on a failure";

    // The menus go on: the close button comes, closing leaves the run state alone.
    game->FrameOf(10001.0);
    // The single long frame above stands in for the wait before the button appears, so the test
    // need not sit through it.
    EXPECT_TRUE(Screen().closeShown);
    MessageSend::Send(LoadMp3Mes::LoadMp3Close);
    EXPECT_FALSE(Screen().IsOpen);
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::Wind);
}

// CutBody and CutWithoutLength differ in what gives the cut away: with a declared length the byte
// count falls short, without one there is no number to compare. HugeErrorBody must still reach the
// failure text within RunUntil's limit although 256 MB are on offer.
INSTANTIATE_TEST_SUITE_P(Faults, SongWebBrokenTest,
                         ::testing::Values(BrokenDownload{"Status500", {"--status", "500"}},
                                           BrokenDownload{"CutBody", {"--cut-body"}},
                                           BrokenDownload{"CutWithoutLength", {"--no-length", "--cut-body"}},
                                           BrokenDownload{"EmptyBody", {"--empty-body"}},
                                           BrokenDownload{"RedirectToPlainHttp", {"--redirect", "http"}},
                                           BrokenDownload{"HugeErrorBody",
                                                          {"--status", "500", "--error-body-mb", "256"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SongWebTest, ClosedByHandKeepsTheSongButStartsNoRun) {
    // The delay keeps the download unfinished while the single frame runs and the close message is
    // sent; otherwise the song could complete first.
    StartCdn(InStepOffset(), {"--delay-ms", "200"});
    Screen().SetTitle(true, 2211, false);
    Fetch(2211);
    game->Frames(1);
    MessageSend::Send(LoadMp3Mes::LoadMp3Close);
    EXPECT_TRUE(Screen().closeByHand);
    // Waits on the progress, because after closing by hand no completion callback comes that could
    // be waited for.
    ASSERT_TRUE(RunUntil([] { return SongWebMgr::Instance()->GetDownloadProgress(2211) == 1.0f; }));
    RunFor(std::chrono::milliseconds(50));

    EXPECT_TRUE(completed.empty());
    EXPECT_EQ(ReadFile(SongWebMgr::CacheFile(2211)), songs[2211]);
}

// Needs no server: 2213 is not among the served songs, and the failure is reported by a direct
// call.
TEST_F(SongWebTest, CachedSongThatFailsToLoadIsRemovedAndTheFailureShown) {
    fs::create_directories(SongWebMgr::CacheFile(2213).parent_path());
    std::ofstream(SongWebMgr::CacheFile(2213), std::ios::binary) << "not an mp3";
    // Text that is no MP3 still counts as cached, so a bad file comes to light only when it is
    // loaded.
    ASSERT_TRUE(SongWebMgr::IsCached(2213));

    SongWebMgr::CacheLoadFailed(2213);

    EXPECT_FALSE(SongWebMgr::IsCached(2213));
    // Nothing in this test opened the screen before, so CacheLoadFailed must have done it.
    EXPECT_TRUE(Screen().IsOpen);
    EXPECT_EQ(Screen().title, LoadingMp3Ctrl::FailText);
    EXPECT_EQ(Screen().ShowLoadingSongId, 2213);
}

}  // namespace
