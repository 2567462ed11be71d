#pragma once
// The edge suite's two content servers as their fixtures left them (tests/edge/servers):
// ports, the shared key, certificate and song folder, the signed-URL rule both apply, and a
// plain blocking request that sends its path exactly as given.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace edgetest {

namespace fs = std::filesystem;

struct Server {
    std::string name;  // "cdn" or "nginx"
    int port = 0;      // HTTPS: songs
    int timePort = 0;  // HTTP: the time service

    std::string Base() const { return "https://127.0.0.1:" + std::to_string(port); }
    std::string TimeUrl() const { return "http://127.0.0.1:" + std::to_string(timePort) + "/time"; }
};

fs::path EdgeDir();
fs::path CaFile();
fs::path SongRoot();
// The suite's signing key; empty when the content fixture did not run.
std::string Key();
// The server its fixture started; none when it is not up.
std::optional<Server> LoadServer(const std::string& name);

struct SignedUrlRule {
    int windowMinutes = -1;
    int zoneMinutes = 0;
};
// deploy/signed-url.cfg, the file both servers take their rule from.
SignedUrlRule LoadRule();

// The 12-digit stamp of a Unix time in a zone (minutes east of UTC).
std::string Stamp(int64_t unixSeconds, int zoneMinutes);
// A stamp in the rule's zone, minutesFromNow away from now.
std::string ServerStamp(int minutesFromNow = 0);
std::string SignedPath(const std::string& file, const std::string& stamp, const std::string& key);

struct Reply {
    long code = 0;  // 0: no reply
    std::string error;
    std::string body;
    std::map<std::string, std::string> headers;  // names in lowercase

    std::string Header(const std::string& lowercaseName) const;
    bool Has(const std::string& lowercaseName) const { return headers.count(lowercaseName) != 0; }
};

struct Request {
    std::string method = "GET";  // GET, HEAD or any other verb
    std::vector<std::string> headers;
};

// One request over a fresh connection, HTTPS verified against CaFile(), the path sent as
// given (no merging of dot segments); at most 20 s.
Reply Fetch(const std::string& url, const Request& request = {});

std::string ReadFile(const fs::path& file);

}  // namespace edgetest
