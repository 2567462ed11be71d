#include "platform/net/NetSettings.h"

#include "platform/core/BuildInfo.h"

#include "platform/core/Log.h"
#include "platform/core/LogExcerpt.h"
#include "platform/core/SettingsFile.h"
#include "platform/core/SettingsKeys.h"
#include "platform/net/ServingPage.h"
#include "platform/store/Paths.h"

#include <fmt/format.h>

#include <cstdlib>
#include <map>
#include <set>

namespace platform {
namespace {

constexpr std::string_view kTag = "Net";

// Reduces the value to a bare host, since CdnBaseUrl puts the scheme in front again. One leading
// scheme is removed, matched in lower case, and then all trailing slashes, so "host//" becomes
// "host".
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
    // A relative path is taken from the default data folder, so it does not depend on the working
    // directory.
    if (path.is_relative()) path = DefaultDataFolder() / path;
    return path;
}

// Serves two purposes: checking a signing key, and recognising one in the wrong place so that its
// text stays out of the warnings.
bool IsWellFormedKey(std::string_view key) {
    if (key.size() != 32) return false;
    for (char c : key) {
        if (c < 'a' || c > 'z') return false;
    }
    return true;
}

// Runs during static initialisation. The chain stops at the first registration that returns false,
// and IsKnownKey then rejects every key.
const bool kKeysRegistered = RegisterSettingsKey("cdn_host") && RegisterSettingsKey("sign_key") &&
                             RegisterSettingsKey("time_url") && RegisterSettingsKey("ca_file");

bool IsKnownKey(std::string_view key) { return kKeysRegistered && IsSettingsKey(key); }

std::string KnownKeys() {
    std::string all;
    for (const std::string& key : SettingsKeys()) all += (all.empty() ? "" : ", ") + key;
    return all;
}

// Notepad's UTF-8 files start with one.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The files CheckSettingsFile has told about, so that loading does not tell again.
std::set<std::string>& CheckedFiles() {
    static std::set<std::string> files;
    return files;
}

// Unknown keys are ignored without a word here; CheckNetConfig is what reports them. A key added
// here must also be registered above, or it will work and still be warned about.
void Set(NetSettings& settings, std::string_view key, std::string_view value) {
    if (key == "cdn_host") {
        settings.cdnHost = NormaliseHost(value);
    } else if (key == "sign_key") {
        settings.signKey = std::string(value);
    } else if (key == "time_url") {
        settings.timeUrl = std::string(value);
    } else if (key == "ca_file") {
        // An empty value has to stay empty, meaning the system's roots: resolving it would give
        // the data folder itself.
        settings.caFile = value.empty() ? std::filesystem::path{} : ResolveCaFile(value);
    }
}

}  // namespace

// Lines are applied in order, so the last one for a key wins. Keys that do not appear keep their
// earlier value, which the layering in LoadNetSettings relies on.
void ParseNetConfig(std::string_view text, NetSettings& settings) {
    for (const SettingsLine& line : SplitSettings(text)) {
        if (line.hasEquals) Set(settings, line.key, line.value);
    }
}

std::vector<std::string> CheckNetConfig(std::string_view text) {
    std::vector<std::string> warnings;
    if (text.substr(0, kBom.size()) == kBom) {
        warnings.emplace_back(
            "the file starts with a byte-order mark, which is skipped; save it as plain UTF-8");
    }
    std::map<std::string_view, int> seen;
    for (const SettingsLine& line : SplitSettings(text)) {
        const std::string where = "line " + std::to_string(line.number);
        if (!line.hasEquals) {
            // The line itself is not shown: it may hold the key.
            warnings.push_back(where + " has no '=', ignored");
            continue;
        }
        if (line.key.empty()) {
            warnings.push_back(where + " has no key before '=', ignored");
            continue;
        }
        if (!IsKnownKey(line.key)) {
            // A pasted signing key is never shown, even in the place of a key.
            const std::string shown = IsWellFormedKey(line.key) ? std::string("(not shown)")
                                                                : "\"" + LogExcerpt(line.key, 40) + "\"";
            warnings.push_back(
                fmt::format("{}: unknown key {}, ignored (the keys are {})", where, shown, KnownKeys()));
            continue;
        }
        // emplace leaves an existing entry untouched and returns it, which is how a repeated key
        // is noticed.
        if (const auto [it, first] = seen.emplace(line.key, line.number); !first) {
            warnings.push_back(fmt::format("{} sets {} again (first on line {}); the later line wins", where,
                                           line.key, it->second));
            it->second = line.number;
        }
        // This is a warning and nothing more: ParseNetConfig still applies the value. The value
        // itself is left out of the message.
        if (line.key == "sign_key" && !line.value.empty() && !IsWellFormedKey(line.value)) {
            warnings.push_back(where + ": sign_key is not 32 lowercase letters");
        }
        if (line.key == "ca_file" && !line.value.empty()) {
            std::error_code ec;
            const std::filesystem::path ca = ResolveCaFile(line.value);
            // With an error code passed in, a path that cannot be examined counts as missing
            // instead of throwing.
            if (!std::filesystem::is_regular_file(ca, ec)) {
                warnings.push_back(where + ": ca_file " + LogExcerpt(ca.string()) + " does not exist");
            }
        }
    }
    return warnings;
}

std::vector<std::string> CheckSettingsFile(const std::filesystem::path& file) {
    // Recorded before the file is looked for, so a missing file counts as checked too. The path is
    // normalised so that "a/./b" and "a/b" are one entry.
    CheckedFiles().insert(file.lexically_normal().string());
    std::error_code ec;
    // The file is optional, so its absence is no warning; one that exists but cannot be read is.
    if (!std::filesystem::exists(file, ec)) return {};
    std::string text;
    if (!ReadSettingsText(file, text)) return {"cannot read " + file.string()};
    std::vector<std::string> warnings = CheckNetConfig(text);
    const std::string name = file.filename().string() + ": ";
    for (std::string& w : warnings) w.insert(0, name);
    return warnings;
}

std::filesystem::path NetConfigFile(const std::filesystem::path& dataFolder) {
    return dataFolder / "cadence.cfg";
}

// On failure the settings are left as they were.
bool ReadNetConfigFile(const std::filesystem::path& file, NetSettings& settings) {
    std::string text;
    if (!ReadSettingsText(file, text)) return false;
    ParseNetConfig(text, settings);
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
        // An unset or empty variable leaves the value from the files in place.
        if (value && *value) Set(settings, key, TrimSettingsText(value));
    }
}

void FillFromServingPage(NetSettings& settings, const std::string& pageHost) {
    if (pageHost.empty()) return;
    if (settings.cdnHost.empty()) settings.cdnHost = pageHost;
    // cadence-cdn and nginx answer the time on their HTTPS port too: an HTTPS page may not ask
    // a plain-HTTP one.
    if (settings.timeUrl.empty()) settings.timeUrl = "https://" + pageHost + "/time";
}

std::filesystem::path DevNetConfigFile() {
    return std::filesystem::path(BuildSourceDir()) / "tools" / "cdn" / "dev.cfg";
}

NetSettings LoadNetSettings(const std::filesystem::path& dataFolder) {
    NetSettings settings;
    ReadNetConfigFile(DevNetConfigFile(), settings);
    const std::filesystem::path file = NetConfigFile(dataFolder);
    // Normally checked at start; otherwise its faults are told here, at first use.
    if (!CheckedFiles().contains(file.lexically_normal().string())) {
        for (const std::string& warning : CheckSettingsFile(file)) LogWarning(kTag, warning);
    }
    ReadNetConfigFile(file, settings);
    ApplyNetEnvironment(settings);
    if (const std::optional<std::string> page = ServingPageHost()) FillFromServingPage(settings, *page);
    if (!settings.signKey.empty() && !IsWellFormedKey(settings.signKey)) {
        LogWarning(kTag, "the URL-signing key is not 32 lowercase letters");
    }
    LogInfo(kTag, "settings: " + ToString(settings));
    return settings;
}

// Masks a user name and password so that an address can be logged: "name:word@host/x" becomes
// "***@host/x".
std::string WithoutUserInfo(std::string_view address) {
    const size_t scheme = address.find("://");
    const size_t start = scheme == std::string_view::npos ? 0 : scheme + 3;
    // The last '@' before any query: a password with a stray '/' or '@' is still covered,
    // at the cost of masking a rare '@' in a path.
    const size_t at = address.substr(0, address.find_first_of("?#", start)).rfind('@');
    // Without an '@' after the scheme there is nothing to mask, and the address is returned
    // unchanged.
    if (at == std::string_view::npos || at < start) return std::string(address);
    return std::string(address.substr(0, start)) + "***" + std::string(address.substr(at));
}

// Made for the log: it tells whether a signing key is set but not what it is, and masks user info
// in both addresses.
std::string ToString(const NetSettings& settings) {
    return "cdn_host=" + WithoutUserInfo(settings.cdnHost) +
           " sign_key=" + (settings.signKey.empty() ? "(none)" : "***") +
           " time_url=" + WithoutUserInfo(settings.timeUrl) +
           " ca_file=" + (settings.caFile.empty() ? "(system)" : settings.caFile.string());
}

std::string CdnBaseUrl(const NetSettings& settings) { return "https://" + settings.cdnHost; }

}  // namespace platform
