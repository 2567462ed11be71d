#include "platform/core/Log.h"
#include "platform/net/NetSettings.h"
#include "tests/net/CdnProcess.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::NetSettings;

constexpr const char* kKey = "abcdefghijklmnopqrstuvwxyzabcdef";
constexpr const char* kVariables[] = {"CADENCE_CDN_HOST", "CADENCE_SIGN_KEY", "CADENCE_TIME_URL",
                                      "CADENCE_CA_FILE", "XDG_DATA_HOME"};

// Clears the settings' variables for the test and puts the old values back after it.
class NetSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* v = std::getenv(name);
            saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(name);
        }
        setenv("XDG_DATA_HOME", (scratch.Path() / "xdg").c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    void WriteConfig(const std::string& text) { std::ofstream(scratch.Path() / "cadence.cfg") << text; }

    nettest::ScratchDir scratch;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(NetSettingsTest, ParsesKeyValueLines) {
    NetSettings s;
    platform::ParseNetConfig(
        "# comment\n"
        "  cdn_host =  https://cdn.example.com:8443/ \r\n"
        "\n"
        "sign_key=" +
            std::string(kKey) +
            "\n"
            "time_url = http://time.example.com/api?x=1\n"
            "colour = blue\n"
            "ca_file = certs/ca.pem\n",
        s);
    EXPECT_EQ(s.cdnHost, "cdn.example.com:8443");
    EXPECT_EQ(s.signKey, kKey);
    EXPECT_EQ(s.timeUrl, "http://time.example.com/api?x=1");
    // Relative to the default data folder, where make-certs puts the certificates.
    EXPECT_EQ(s.caFile, scratch.Path() / "xdg" / "cadence" / "certs" / "ca.pem");
    EXPECT_EQ(platform::CdnBaseUrl(s), "https://cdn.example.com:8443");
}

// In a browser the page's own server stands in for what no setting names, and only that.
TEST_F(NetSettingsTest, ThePageServerFillsOnlyWhatNoSettingNames) {
    struct Case {
        const char* cdnHost;
        const char* timeUrl;
        const char* page;
        const char* wantHost;
        const char* wantTime;
    };
    const Case cases[] = {
        {"", "", "192.168.1.20:47443", "192.168.1.20:47443", "https://192.168.1.20:47443/time"},
        {"", "", "[::1]:8443", "[::1]:8443", "https://[::1]:8443/time"},
        {"", "", "play.example.com", "play.example.com", "https://play.example.com/time"},
        {"cdn.example.com", "", "play.example.com", "cdn.example.com", "https://play.example.com/time"},
        {"", "http://time.example.com/t", "play.example.com", "play.example.com",
         "http://time.example.com/t"},
        {"cdn.example.com", "http://time.example.com/t", "play.example.com", "cdn.example.com",
         "http://time.example.com/t"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        NetSettings s;
        s.cdnHost = c.cdnHost;
        s.timeUrl = c.timeUrl;
        s.signKey = kKey;
        platform::FillFromServingPage(s, c.page);
        EXPECT_EQ(s.cdnHost, c.wantHost) << c.page;
        EXPECT_EQ(s.timeUrl, c.wantTime) << c.page;
        EXPECT_EQ(s.signKey, kKey);
    }
}

TEST_F(NetSettingsTest, EnvironmentWinsOverTheDataFolderFileWhichWinsOverDevDefaults) {
    WriteConfig("cdn_host = files.example.com\nsign_key = " + std::string(26, 'f') +
                "zzzzzz\nca_file = /etc/cadence/ca.pem\n");
    setenv("CADENCE_SIGN_KEY", kKey, 1);
    setenv("CADENCE_TIME_URL", "http://env.example.com/t", 1);

    NetSettings dev;
    ASSERT_TRUE(platform::ReadNetConfigFile(platform::DevNetConfigFile(), dev));
    const NetSettings s = platform::LoadNetSettings(scratch.Path());
    EXPECT_EQ(s.cdnHost, "files.example.com");
    EXPECT_EQ(s.signKey, kKey);
    EXPECT_EQ(s.timeUrl, "http://env.example.com/t");
    EXPECT_EQ(s.caFile, "/etc/cadence/ca.pem");

    // With neither file values nor variables, the development defaults remain.
    std::filesystem::remove(scratch.Path() / "cadence.cfg");
    unsetenv("CADENCE_SIGN_KEY");
    unsetenv("CADENCE_TIME_URL");
    const NetSettings fallback = platform::LoadNetSettings(scratch.Path());
    EXPECT_EQ(fallback.cdnHost, dev.cdnHost);
    EXPECT_EQ(fallback.timeUrl, dev.timeUrl);
    EXPECT_FALSE(fallback.signKey.empty());
}

TEST_F(NetSettingsTest, KeyNeverReachesTheLogOrThePrintableForm) {
    // Among the lines, one pasted without "key =" (so it is reported as malformed).
    WriteConfig(std::string("sign_key = ") + kKey + "\n" + kKey + "\n");
    std::vector<std::string> records;
    const int sink = platform::AddLogSink(
        [&](platform::LogLevel, std::string_view, std::string_view text) { records.emplace_back(text); });
    const NetSettings s = platform::LoadNetSettings(scratch.Path());
    platform::RemoveLogSink(sink);

    EXPECT_EQ(s.signKey, kKey);
    const std::string printable = platform::ToString(s);
    EXPECT_NE(printable.find("sign_key=***"), std::string::npos) << printable;
    EXPECT_EQ(printable.find(kKey), std::string::npos);
    ASSERT_FALSE(records.empty());
    for (const auto& r : records) EXPECT_EQ(r.find(kKey), std::string::npos) << r;
}

TEST_F(NetSettingsTest, UserNameAndPasswordNeverReachTheLog) {
    struct Case {
        std::string line;
        std::string printable;  // as ToString shows the setting
    };
    const Case cases[] = {
        {"cdn_host = https://cadence:hunter2@cdn.example.com/", "cdn_host=***@cdn.example.com "},
        {"cdn_host = cadence:hunter2@cdn.example.com:8443", "cdn_host=***@cdn.example.com:8443 "},
        // A stray '/' or '@' in the password is still covered.
        {"cdn_host = cadence:hun/ter@2@cdn.example.com", "cdn_host=***@cdn.example.com "},
        {"time_url = http://cadence:hunter2@time.example.com/t?mail=a@b",
         "time_url=http://***@time.example.com/t?mail=a@b "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        WriteConfig(c.line + "\n");
        testing_support::LogCapture log;
        const NetSettings s = platform::LoadNetSettings(scratch.Path());
        EXPECT_NE(platform::ToString(s).find(c.printable), std::string::npos) << platform::ToString(s);
        EXPECT_EQ(log.Count("hunter2"), 0u);
        EXPECT_EQ(log.Count("ter@2"), 0u);
        EXPECT_EQ(log.Count("cadence:"), 0u);
        // The requests still carry them.
        EXPECT_NE((platform::CdnBaseUrl(s) + s.timeUrl).find("cadence:hun"), std::string::npos);
    }
}

TEST_F(NetSettingsTest, CheckTellsEachFaultOfAConfigText) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> warnings;  // each the start or a part of one warning, in order
    };
    const std::string longKey(10000, 'k');
    const Case cases[] = {
        {"clean", "# settings\n\ncdn_host = a.example.com\nsign_key = " + std::string(kKey) + "\n", {}},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "cdn_host = a.example.com\n",
         {"byte-order mark"}},
        {"no '='", "cdn_host a.example.com\n", {"line 1 has no '='"}},
        {"blank key", "\n = a.example.com\n", {"line 2 has no key before '='"}},
        {"unknown key", "cdn_hots = a.example.com\n", {"line 1: unknown key \"cdn_hots\""}},
        {"pasted signing key as a key", std::string(kKey) + " = x\n", {"line 1: unknown key (not shown)"}},
        {"long unknown key", longKey + " = x\n", {"line 1: unknown key \"kkkk"}},
        {"set twice", "time_url = a\ntime_url = b\n", {"line 2 sets time_url again (first on line 1)"}},
        {"malformed signing key", "sign_key = Short\n", {"line 1: sign_key is not 32 lowercase letters"}},
        {"missing CA file",
         "ca_file = /no/such/ca.pem\n",
         {"line 1: ca_file /no/such/ca.pem does not exist"}},
        {"another module's key", "audio_offset_ms = 40\ncdn_host = a.example.com\n", {}},
        {"several",
         "a\n=b\nc = d\n",
         {"line 1 has no '='", "line 2 has no key", "line 3: unknown key \"c\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> warnings = platform::CheckNetConfig(c.text);
        ASSERT_EQ(warnings.size(), c.warnings.size()) << (warnings.empty() ? "" : warnings[0]);
        for (size_t i = 0; i < warnings.size(); ++i) {
            EXPECT_NE(warnings[i].find(c.warnings[i]), std::string::npos) << warnings[i];
            EXPECT_EQ(warnings[i].find(kKey), std::string::npos) << warnings[i];
            EXPECT_LT(warnings[i].size(), 200u) << warnings[i];
        }
    }
}

TEST_F(NetSettingsTest, ByteOrderMarkDoesNotHideTheFirstKey) {
    NetSettings s;
    platform::ParseNetConfig(
        "\xEF\xBB\xBF"
        "cdn_host = a.example.com\n",
        s);
    EXPECT_EQ(s.cdnHost, "a.example.com");
}

TEST_F(NetSettingsTest, SettingsFileIsCheckedAtStartAndNotToldAgainOnLoad) {
    EXPECT_TRUE(platform::CheckSettingsFile(scratch.Path() / "cadence.cfg").empty())
        << "the file is optional";
    WriteConfig("colour = blue\n");
    const auto file = platform::NetConfigFile(scratch.Path());
    const std::vector<std::string> warnings = platform::CheckSettingsFile(file);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("cadence.cfg: line 1: unknown key \"colour\"", 0), 0u) << warnings[0];
    {
        testing_support::LogCapture log;
        platform::LoadNetSettings(scratch.Path());
        EXPECT_EQ(log.Count("colour"), 0u) << "told once, at start";
    }
    // Without the check at start, loading tells.
    nettest::ScratchDir unchecked;
    std::ofstream(unchecked.Path() / "cadence.cfg") << "colour = blue\n";
    testing_support::LogCapture log;
    platform::LoadNetSettings(unchecked.Path());
    EXPECT_EQ(log.Count("cadence.cfg: line 1: unknown key \"colour\""), 1u);
}

TEST_F(NetSettingsTest, DevDefaultsPointAtTheLocalServer) {
    NetSettings dev;
    ASSERT_TRUE(platform::ReadNetConfigFile(platform::DevNetConfigFile(), dev));
    EXPECT_EQ(dev.cdnHost.rfind("127.0.0.1:", 0), 0u) << dev.cdnHost;
    EXPECT_EQ(dev.timeUrl.rfind("http://127.0.0.1:", 0), 0u) << dev.timeUrl;
    EXPECT_EQ(dev.caFile, scratch.Path() / "xdg" / "cadence" / "certs" / "ca.pem");
    ASSERT_EQ(dev.signKey.size(), 32u);
    for (char c : dev.signKey) EXPECT_TRUE(c >= 'a' && c <= 'z');
}

}  // namespace
