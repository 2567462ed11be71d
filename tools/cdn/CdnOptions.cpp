#include "tools/cdn/CdnOptions.h"

#include "platform/core/BuildInfo.h"

#include "platform/net/NetSettings.h"
#include "platform/store/Paths.h"

#include <charconv>

namespace cdn {
namespace {

bool ToInt(const std::string& text, int min, int max, int* out) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc{} || ptr != end || v < min || v > max) return false;
    *out = v;
    return true;
}

}  // namespace

const char* CdnUsage() {
    return R"(cadence-cdn: local content server (HTTPS, signed song URLs) and time service (HTTP)

  --host ADDR               address to listen on (127.0.0.1)
  --port N                  HTTPS port (from cdn_host of the config; 0 = any free port)
  --time-port N             time-service port (from time_url of the config; 0 = any)
  --root DIR                song folder holding mp3/<id>.mp3 (<build>/gen/cdn)
  --config FILE             settings file with sign_key, cdn_host, time_url (tools/cdn/dev.cfg)
  --key-file FILE           file holding the URL-signing key (overrides the config)
  --cert FILE --cert-key FILE   server certificate and key (the make-certs ones)
  --window-minutes N        accepted distance of a URL stamp from the server clock (30)
  --ready-file FILE         written with "<https port> <time port>" once listening
  --quiet                   no request log
 faults:
  --delay-ms N              wait before every reply
  --status CODE             answer every song request with CODE
  --cut-body                send half of a song, then close the connection
  --clock-offset-minutes N  run the server clock N minutes off
  --silent-time             the time service never answers
)";
}

std::optional<CdnOptions> ParseCdnOptions(const std::vector<std::string>& args, bool* help,
                                          std::string* error) {
    CdnOptions o;
    const auto certs = platform::DefaultDataFolder() / "certs";
    o.root = std::filesystem::path(platform::BuildGenDir()) / "cdn";
    o.config = platform::DevNetConfigFile();
    o.cert = certs / "server.pem";
    o.certKey = certs / "server.key";
    *help = false;

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string* out) {
            if (i + 1 >= args.size()) {
                *error = a + " needs a value";
                return false;
            }
            *out = args[++i];
            return true;
        };
        auto number = [&](int min, int max, int* out) {
            std::string text;
            if (!value(&text)) return false;
            if (!ToInt(text, min, max, out)) {
                *error = a + ": not a number in " + std::to_string(min) + ".." + std::to_string(max);
                return false;
            }
            return true;
        };
        auto path = [&](std::filesystem::path* out) {
            std::string text;
            if (!value(&text)) return false;
            *out = text;
            return true;
        };
        bool ok = true;
        if (a == "--help" || a == "-h") {
            *help = true;
            return o;
        } else if (a == "--host") {
            ok = value(&o.host);
        } else if (a == "--port") {
            ok = number(0, 65535, &o.port);
        } else if (a == "--time-port") {
            ok = number(0, 65535, &o.timePort);
        } else if (a == "--root") {
            ok = path(&o.root);
        } else if (a == "--config") {
            ok = path(&o.config);
        } else if (a == "--key-file") {
            ok = path(&o.keyFile);
        } else if (a == "--cert") {
            ok = path(&o.cert);
        } else if (a == "--cert-key") {
            ok = path(&o.certKey);
        } else if (a == "--ready-file") {
            ok = path(&o.readyFile);
        } else if (a == "--window-minutes") {
            ok = number(0, 7 * 24 * 60, &o.windowMinutes);
        } else if (a == "--delay-ms") {
            ok = number(0, 3600 * 1000, &o.delayMs);
        } else if (a == "--status") {
            ok = number(100, 599, &o.status);
        } else if (a == "--cut-body") {
            o.cutBody = true;
        } else if (a == "--clock-offset-minutes") {
            ok = number(-100000, 100000, &o.clockOffsetMinutes);
        } else if (a == "--silent-time") {
            o.silentTime = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else {
            *error = "unknown option " + a;
            ok = false;
        }
        if (!ok) return std::nullopt;
    }
    return o;
}

}  // namespace cdn
