#include "platform/net/NetSettings.h"

#include "platform/core/BuildInfo.h"

#include "platform/core/Log.h"
#include "platform/store/Paths.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

constexpr std::string_view kTag = "Net";

std::string_view Trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::string NormaliseHost(std::string_view value) {
    for (std::string_view scheme : {"https://", "http://"}) {
        if (value.substr(0, scheme.size()) == scheme) {
            if (scheme == "http://") {
                LogWarning(kTag, "cdn_host names http://; the content server is reached over HTTPS");
            }
            value.remove_prefix(scheme.size());
            break;
        }
    }
    while (!value.empty() && value.back() == '/') value.remove_suffix(1);
    return std::string(value);
}

std::filesystem::path ResolveCaFile(std::string_view value) {
    std::filesystem::path path{std::string(value)};
    if (path.is_relative()) path = DefaultDataFolder() / path;
    return path;
}

bool IsWellFormedKey(std::string_view key) {
    if (key.size() != 32) return false;
    for (char c : key) {
        if (c < 'a' || c > 'z') return false;
    }
    return true;
}

void Set(NetSettings& settings, std::string_view key, std::string_view value) {
    if (key == "cdn_host") {
        settings.cdnHost = NormaliseHost(value);
    } else if (key == "sign_key") {
        settings.signKey = std::string(value);
    } else if (key == "time_url") {
        settings.timeUrl = std::string(value);
    } else if (key == "ca_file") {
        settings.caFile = value.empty() ? std::filesystem::path{} : ResolveCaFile(value);
    }
}

}  // namespace

void ParseNetConfig(std::string_view text, NetSettings& settings) {
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            // The line itself is not shown: it may hold the key.
            Logf(LogLevel::Warning, kTag, "config line {} has no '=', ignored", lineNumber);
            continue;
        }
        Set(settings, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }
}

bool ReadNetConfigFile(const std::filesystem::path& file, NetSettings& settings) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return false;
    ParseNetConfig(text.str(), settings);
    return true;
}

void ApplyNetEnvironment(NetSettings& settings) {
    static constexpr std::pair<const char*, std::string_view> kVariables[] = {
        {"CADENCE_CDN_HOST", "cdn_host"},
        {"CADENCE_SIGN_KEY", "sign_key"},
        {"CADENCE_TIME_URL", "time_url"},
        {"CADENCE_CA_FILE", "ca_file"},
    };
    for (const auto& [variable, key] : kVariables) {
        const char* value = std::getenv(variable);
        if (value && *value) Set(settings, key, Trim(value));
    }
}

std::filesystem::path DevNetConfigFile() {
    return std::filesystem::path(BuildSourceDir()) / "tools" / "cdn" / "dev.cfg";
}

NetSettings LoadNetSettings(const std::filesystem::path& dataFolder) {
    NetSettings settings;
    ReadNetConfigFile(DevNetConfigFile(), settings);
    ReadNetConfigFile(dataFolder / "cadence.cfg", settings);
    ApplyNetEnvironment(settings);
    if (!settings.signKey.empty() && !IsWellFormedKey(settings.signKey)) {
        LogWarning(kTag, "the URL-signing key is not 32 lowercase letters");
    }
    LogInfo(kTag, "settings: " + ToString(settings));
    return settings;
}

std::string WithoutUserInfo(std::string_view address) {
    const size_t scheme = address.find("://");
    const size_t start = scheme == std::string_view::npos ? 0 : scheme + 3;
    // The last '@' before any query: a password with a stray '/' or '@' is still covered,
    // at the cost of masking a rare '@' in a path.
    const size_t at = address.substr(0, address.find_first_of("?#", start)).rfind('@');
    if (at == std::string_view::npos || at < start) return std::string(address);
    return std::string(address.substr(0, start)) + "***" + std::string(address.substr(at));
}

std::string ToString(const NetSettings& settings) {
    return "cdn_host=" + WithoutUserInfo(settings.cdnHost) +
           " sign_key=" + (settings.signKey.empty() ? "(none)" : "***") +
           " time_url=" + WithoutUserInfo(settings.timeUrl) +
           " ca_file=" + (settings.caFile.empty() ? "(system)" : settings.caFile.string());
}

std::string CdnBaseUrl(const NetSettings& settings) { return "https://" + settings.cdnHost; }

}  // namespace platform
