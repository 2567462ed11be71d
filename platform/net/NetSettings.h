#pragma once
// The network settings of a build: the content server host, the URL-signing key, the
// time-service URL and the certificate authority file that HTTPS peers are checked against.
//
// Sources, later ones winning: the development defaults (tools/cdn/dev.cfg of the source
// tree, when present; the web build ships its own in its place), `cadence.cfg` in the
// writable data folder, then the environment (CADENCE_CDN_HOST, CADENCE_SIGN_KEY,
// CADENCE_TIME_URL, CADENCE_CA_FILE). In a browser, a content host or time-service URL that
// none of them sets is the server that serves the page (ServingPage.h).
// Config files hold `key = value` lines with the keys cdn_host, sign_key, time_url and
// ca_file; `#` starts a comment line. A relative ca_file is taken from the default data
// folder, where scripts/make-certs writes the development certificates.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct NetSettings {
    // Host name with an optional port, reached over HTTPS ("cdn.example.com",
    // "127.0.0.1:47443"); a leading "https://" and trailing slashes are dropped on reading.
    std::string cdnHost;
    // Shared with the content server. Never logged; see ToString.
    std::string signKey;
    std::string timeUrl;
    // Empty: the system's trusted roots.
    std::filesystem::path caFile;
};

// Applies the key = value lines of one config text. Unknown keys and malformed lines are
// ignored (CheckNetConfig tells about them); a leading byte-order mark is skipped.
void ParseNetConfig(std::string_view text, NetSettings& settings);
// The faults of one config text, one warning each: lines without '=', blank and unknown
// keys, keys set twice, a malformed signing key, a missing CA file, a byte-order mark.
// Warnings never quote the signing key and quote other text only briefly.
std::vector<std::string> CheckNetConfig(std::string_view text);
// CheckNetConfig of a settings file, each warning prefixed with the file's name; none for a
// file that does not exist (it is optional). The game calls it at start, on
// NetConfigFile(DataFolder()), and logs the warnings; LoadNetSettings then does not repeat them.
std::vector<std::string> CheckSettingsFile(const std::filesystem::path& file);
// "cadence.cfg" of a data folder.
std::filesystem::path NetConfigFile(const std::filesystem::path& dataFolder);
// Applies a config file; false when it does not exist or cannot be read.
bool ReadNetConfigFile(const std::filesystem::path& file, NetSettings& settings);
// Applies the CADENCE_* environment variables that are set and not empty.
void ApplyNetEnvironment(NetSettings& settings);

// Sets what is still unset from the host (host[:port]) of the page the game runs in: the
// content host is that host and the time service its HTTPS /time.
void FillFromServingPage(NetSettings& settings, const std::string& pageHost);

// The development defaults file of the source tree.
std::filesystem::path DevNetConfigFile();

// All sources in order (see above); logs the printable form, and the warnings of the data
// folder's file unless CheckSettingsFile has already been asked about it.
NetSettings LoadNetSettings(const std::filesystem::path& dataFolder);

// A printable form for logs, with the signing key and any user name and password of the host
// or the time-service URL shown as "***".
std::string ToString(const NetSettings& settings);

// A host ("user:password@cdn.example.com") or URL ("http://user:password@host/path") with its
// user information replaced by "***", for logs.
std::string WithoutUserInfo(std::string_view address);

// "https://" + host.
std::string CdnBaseUrl(const NetSettings& settings);

}  // namespace platform
