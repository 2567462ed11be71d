// cadence-cdn: serves the downloadable songs over signed HTTPS URLs and answers the time
// service, on loopback by default. See docs/network.md.

#include "platform/net/NetSettings.h"
#include "tools/cdn/CdnOptions.h"
#include "tools/cdn/CdnServer.h"

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Used when neither the command line nor the settings give a port.
constexpr int kDefaultPort = 47443;
constexpr int kDefaultTimePort = 47080;

// The port of "host:port" or of "scheme://host:port/path"; fallback when none is given.
int PortOf(std::string_view address, int fallback) {
    if (auto scheme = address.find("://"); scheme != std::string_view::npos) {
        address.remove_prefix(scheme + 3);
    }
    address = address.substr(0, address.find('/'));
    const auto colon = address.rfind(':');
    if (colon == std::string_view::npos) return fallback;
    int port = 0;
    for (char c : address.substr(colon + 1)) {
        // Testing the size before the next digit is added keeps port at 655359 or less, so a long
        // run of digits cannot overflow it.
        if (c < '0' || c > '9' || port > 65535) return fallback;
        port = port * 10 + (c - '0');
    }
    // "host:" without digits leaves port at 0 and ends up with the fallback as well.
    return port > 0 && port <= 65535 ? port : fallback;
}

// Takes the first line only. Trailing blanks and a carriage return are cut because the key goes
// into the hash byte for byte, and one stray character would change the signatures. An empty file
// is no error here; main rejects the empty key.
bool ReadKeyFile(const std::filesystem::path& file, std::string* key) {
    std::ifstream in(file);
    if (!in) return false;
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.pop_back();
    }
    *key = line;
    return true;
}

// The text goes to a temporary name first and is then renamed, so a script waiting for the file
// does not find it half written. The inner block closes the stream before the rename.
bool WriteReadyFile(const std::filesystem::path& file, int port, int timePort) {
    auto temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp);
        out << port << ' ' << timePort << '\n';
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    bool help = false;
    std::string error;
    auto options = cdn::ParseCdnOptions({argv + 1, argv + argc}, &help, &error);
    // Help is tested before the options, and goes to stdout with exit code 0. Bad options or a
    // missing key exit with 2, a failure to start with 1.
    if (help) {
        std::fputs(cdn::CdnUsage().c_str(), stdout);
        return 0;
    }
    if (!options) {
        std::fprintf(stderr, "cadence-cdn: %s\nRun with --help for more information.\n", error.c_str());
        return 2;
    }

    // These warnings are only printed; the run goes on.
    for (const std::string& warning : platform::CheckSettingsFile(options->config)) {
        std::fprintf(stderr, "cadence-cdn: %s\n", warning.c_str());
    }
    // Later sources win: the environment is applied after the config file, and --key-file replaces
    // the key from both.
    platform::NetSettings settings;
    platform::ReadNetConfigFile(options->config, settings);
    platform::ApplyNetEnvironment(settings);
    std::string key = settings.signKey;
    if (!options->keyFile.empty() && !ReadKeyFile(options->keyFile, &key)) {
        std::fprintf(stderr, "cadence-cdn: cannot read the key file %s\n", options->keyFile.c_str());
        return 2;
    }
    if (key.empty()) {
        std::fprintf(stderr, "cadence-cdn: no URL-signing key (sign_key in %s, or --key-file)\n",
                     options->config.c_str());
        return 2;
    }
    // Negative means the option was not given. A 0 typed by the user is kept and asks for any free
    // port.
    if (options->port < 0) options->port = PortOf(settings.cdnHost, kDefaultPort);
    if (options->timePort < 0) options->timePort = PortOf(settings.timeUrl, kDefaultTimePort);

    // Signals are taken by sigwait below; every server thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must happen before Start creates threads: one that left these signals unblocked could
    // receive them, and their default action would end the process without Stop.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up early then causes a failed write instead of ending the process.
    signal(SIGPIPE, SIG_IGN);

    cdn::CdnServer server(*options, std::move(key));
    if (!server.Start(&error)) {
        std::fprintf(stderr, "cadence-cdn: %s\n", error.c_str());
        return 1;
    }
    if (!options->quiet) {
        std::printf("cadence-cdn: songs https://%s:%d from %s, time http://%s:%d\n", options->host.c_str(),
                    server.Port(), options->root.c_str(), options->host.c_str(), server.TimePort());
        std::fflush(stdout);
    }
    // Written only after Start has succeeded, so both ports are already bound and the numbers are
    // the real ones even when 0 was asked for.
    if (!options->readyFile.empty() &&
        !WriteReadyFile(options->readyFile, server.Port(), server.TimePort())) {
        std::fprintf(stderr, "cadence-cdn: cannot write %s\n", options->readyFile.c_str());
        server.Stop();
        return 1;
    }

    int received = 0;
    sigwait(&stopSignals, &received);
    server.Stop();
    if (!options->quiet) std::printf("cadence-cdn: stopped\n");
    return 0;
}
