#pragma once
// Command-line options of cadence-cdn.

#include "tools/cdn/SignedUrlRule.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cdn {

struct CdnOptions {
    std::string host = "127.0.0.1";
    // -1: taken from the config (cdn_host, time_url); 0: any free port.
    int port = -1;
    int timePort = -1;
    std::filesystem::path root;
    std::filesystem::path config;
    std::filesystem::path keyFile;
    std::filesystem::path cert;
    std::filesystem::path certKey;
    std::filesystem::path readyFile;
    // The web build's page, served under /play/; empty: no page.
    std::filesystem::path webRoot;
    // The origin allowed to read songs and the time from a page (CORS); empty: this
    // server's own, https://host:port.
    std::string pageOrigin;
    int windowMinutes = kWindowMinutes;
    // Fault injection.
    int delayMs = 0;
    int status = 0;       // 0: normal replies
    int errorBodyMb = 0;  // the filler carried by a --status reply
    bool cutBody = false;
    bool noLength = false;  // song bodies end by closing the connection
    bool chunked = false;   // song bodies go in chunked transfer encoding
    bool emptyBody = false;
    int paddedMb = 0;      // song bodies carry N MiB of filler after the song
    std::string redirect;  // "http" or "https": songs answer with a redirect to that scheme
    int clockOffsetMinutes = 0;
    bool silentTime = false;
    bool quiet = false;
};

// None, with the reason in *error, for unknown options or bad values. *help is set for
// --help.
std::optional<CdnOptions> ParseCdnOptions(const std::vector<std::string>& args, bool* help,
                                          std::string* error);

// The --help text.
std::string CdnUsage();

}  // namespace cdn
