/*
 * Turns what the fixtures left in the edge folder into requests: it reads ports, key and rule from
 * disk, builds signed song paths from them and performs one blocking curl transfer per call. A
 * test loads a Server, joins its Base() with a SignedPath() and passes the URL to Fetch, which
 * gathers body and headers into a Reply through two curl callbacks. Nothing is kept between calls,
 * so a stamp follows the rule file as it is at that moment.
 */
#include "tests/edge/EdgeServers.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/core/Clock.h"
#include "platform/core/SettingsFile.h"
#include "platform/net/Md5.h"
#include "tests/support/BuildPaths.h"

namespace edgetest {
namespace {

// curl passes a block of size * count bytes with no terminator, possibly many times per reply.
// Returning any other number would make curl abort the transfer.
size_t KeepBody(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// curl calls this once per header line. The status line and the closing blank line have no colon
// and are passed over. The split is at the first colon, so a value may hold colons itself, and a
// repeated name keeps its last value.
size_t KeepHeader(char* data, size_t size, size_t count, void* out) {
    const std::string line(data, size * count);
    const size_t colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        (*static_cast<std::map<std::string, std::string>*>(out))[name] =
            std::string(platform::TrimSettingsText(std::string_view(line).substr(colon + 1)));
    }
    return size * count;
}

}  // namespace

fs::path EdgeDir() { return fs::path(CADENCE_BINARY_DIR) / "edge"; }
fs::path CaFile() { return EdgeDir() / "xdg" / "cadence" / "certs" / "ca.pem"; }
fs::path SongRoot() { return EdgeDir() / "root"; }

// Only the first line counts; without a newline, find gives npos and the whole text is taken. The
// trimmed text is copied within the same expression, while the temporary it came from still lives.
std::string Key() {
    std::string text = ReadFile(EdgeDir() / "sign.key");
    return std::string(platform::TrimSettingsText(text.substr(0, text.find('\n'))));
}

// Both numbers must parse, HTTPS port first; a missing file or one with a single number gives
// none.
std::optional<Server> LoadServer(const std::string& name) {
    std::ifstream in(EdgeDir() / (name + ".ports"));
    Server server{name};
    if (!(in >> server.port >> server.timePort)) return std::nullopt;
    return server;
}

// An unreadable file leaves the defaults, a window of -1 and zone 0. Unknown keys are passed over,
// and stoi throws on a value that is no number.
SignedUrlRule LoadRule() {
    SignedUrlRule rule;
    std::string text;
    if (!platform::ReadSettingsText(fs::path(CADENCE_SOURCE_DIR) / "deploy" / "signed-url.cfg", text))
        return rule;
    for (const auto& line : platform::SplitSettings(text)) {
        const std::string value(line.value);
        if (line.key == "window_minutes") rule.windowMinutes = std::stoi(value);
        if (line.key == "stamp_zone_minutes") rule.zoneMinutes = std::stoi(value);
    }
    return rule;
}

// Zero padding keeps each field at its width: Unix time 0 in zone 480 gives 197001010800. Tests
// find the signature by counting on these 12 digits.
std::string Stamp(int64_t unixSeconds, int zoneMinutes) {
    const auto t = platform::OffsetDateTime(unixSeconds, zoneMinutes);
    return fmt::format("{:04}{:02}{:02}{:02}{:02}", t.year, t.month, t.day, t.hour, t.minute);
}

std::string ServerStamp(int minutesFromNow) {
    return Stamp(platform::UnixNowSeconds() + int64_t{minutesFromNow} * 60, LoadRule().zoneMinutes);
}

// The digest covers key, stamp and path in that order, with no separators. In the result the stamp
// starts at index 1 and the 32 hex digits at index 14.
std::string SignedPath(const std::string& file, const std::string& stamp, const std::string& key) {
    const std::string path = "/mp3/" + file;
    return "/" + stamp + "/" + platform::Md5Hex(key + stamp + path) + path;
}

std::string Reply::Header(const std::string& lowercaseName) const {
    const auto it = headers.find(lowercaseName);
    return it == headers.end() ? std::string() : it->second;
}

// An HTTP refusal is still a completed transfer: a 403 sets code and leaves error empty. Only a
// transport failure fills error, with code left at 0. Redirects are not followed, so tests see the
// 301 or 302 itself.
Reply Fetch(const std::string& url, const Request& request) {
    Reply reply;
    CURL* easy = curl_easy_init();
    if (!easy) {
        reply.error = "no curl handle";
        return reply;
    }
    const std::string ca = CaFile().string();
    // curl keeps a pointer to this list instead of copying it, so it is freed only after the
    // transfer.
    curl_slist* headers = nullptr;
    for (const auto& h : request.headers) headers = curl_slist_append(headers, h.c_str());
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 20000L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, KeepBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, KeepHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &reply.headers);
    // NOBODY makes curl expect no body; HEAD as a mere custom verb would leave it waiting for the
    // announced bytes.
    if (request.method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (request.method != "GET") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    const CURLcode result = curl_easy_perform(easy);
    if (result == CURLE_OK) {
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &reply.code);
    } else {
        // curl may fail without writing a detailed message; the buffer starts zeroed, so an empty
        // one selects the generic text.
        reply.error = error[0] ? error : curl_easy_strerror(result);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
    return reply;
}

// A missing file and an empty one both give an empty string, which the tests use to detect content
// that was not generated.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return std::move(s).str();
}

}  // namespace edgetest
