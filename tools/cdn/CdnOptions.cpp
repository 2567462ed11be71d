/*
 * Turns command-line arguments into a CdnOptions, and produces the help text from the same parser.
 * Defaults fills in the paths that depend on the machine, MakeParser binds each option to a field
 * of that struct, and parsing then overwrites the fields the user named. The defaults have to be
 * filled in before the parser is built, because the help text captures them at that moment. Bad
 * values and impossible combinations are refused by the parser's checks, so they come back as an
 * error text and not as options.
 */
#include "tools/cdn/CdnOptions.h"

#include "platform/core/BuildInfo.h"

#include "platform/net/NetSettings.h"
#include "platform/store/Paths.h"

#include <CLI/CLI.hpp>

#include <memory>

namespace cdn {
namespace {

// The parser writes straight into *o, which must outlive it.
std::unique_ptr<CLI::App> MakeParser(CdnOptions* o) {
    auto app = std::make_unique<CLI::App>(
        "local content server (HTTPS, signed song URLs) and time service (HTTP)", "cadence-cdn");
    // This applies to options added after it, so it has to come first. Each of them then shows its
    // field's current value as the default in the help.
    app->option_defaults()->always_capture_default();
    app->add_option("--host", o->host, "address to listen on")->type_name("ADDR");
    // The field's -1 means "not given". The empty default string keeps that -1 out of the help,
    // and the range check stops a user from typing it.
    app->add_option("--port", o->port, "HTTPS port (default: from cdn_host of the config; 0 = any free port)")
        ->type_name("N")
        ->default_str("")
        ->check(CLI::Range(0, 65535));
    app->add_option("--time-port", o->timePort,
                    "time-service port (default: from time_url of the config; 0 = any free port)")
        ->type_name("N")
        ->default_str("")
        ->check(CLI::Range(0, 65535));
    app->add_option("--root", o->root, "song folder holding mp3/<id>.mp3")->type_name("DIR");
    app->add_option("--config", o->config, "settings file with sign_key, cdn_host, time_url")
        ->type_name("FILE");
    app->add_option("--key-file", o->keyFile, "file holding the URL-signing key (overrides the config)")
        ->type_name("FILE");
    app->add_option("--cert", o->cert, "server certificate (the make-certs one)")->type_name("FILE");
    app->add_option("--cert-key", o->certKey, "key of the server certificate")->type_name("FILE");
    // The upper limit is seven days in minutes, 10080.
    app->add_option("--window-minutes", o->windowMinutes,
                    "accepted distance of a URL stamp from the server clock")
        ->type_name("N")
        ->check(CLI::Range(0, 7 * 24 * 60));
    app->add_option("--ready-file", o->readyFile, "written with \"<https port> <time port>\" once listening")
        ->type_name("FILE");
    app->add_option("--web-root", o->webRoot, "the web build's page folder, served under /play/")
        ->type_name("DIR");
    app->add_option("--page-origin", o->pageOrigin,
                    "origin allowed to fetch songs and time from the page (CORS; default the "
                    "server's own https://HOST:PORT)")
        ->type_name("ORIGIN");
    app->add_flag("--quiet", o->quiet, "no request log");

    const std::string faults = "Faults";
    app->add_option("--delay-ms", o->delayMs, "wait before every reply")
        ->type_name("N")
        ->check(CLI::Range(0, 3600 * 1000))
        ->group(faults);
    // The pointer is kept so that --error-body-mb can demand this option. The range leaves out 0,
    // the field's value for normal replies.
    auto* status = app->add_option("--status", o->status, "answer every song request with CODE and no song")
                       ->type_name("CODE")
                       ->check(CLI::Range(100, 599))
                       ->group(faults);
    app->add_option("--error-body-mb", o->errorBodyMb, "the --status reply carries N MiB of filler")
        ->type_name("N")
        ->check(CLI::Range(0, 4096))
        ->needs(status)
        ->group(faults);
    app->add_flag("--cut-body", o->cutBody, "send half of a song, then close the connection")->group(faults);
    // Kept for --chunked, which excludes it: a body is either ended by closing the connection or
    // framed in chunks, not both.
    auto* noLength = app->add_flag("--no-length", o->noLength,
                                   "send songs without Content-Length, ended by closing the connection")
                         ->group(faults);
    app->add_flag("--chunked", o->chunked, "send songs in chunked transfer encoding")
        ->excludes(noLength)
        ->group(faults);
    app->add_flag("--empty-body", o->emptyBody, "answer song requests with an empty 200")->group(faults);
    app->add_option(
           "--padded-mb", o->paddedMb,
           "send every song followed by N MiB of filler, its length announced (chunked with --chunked)")
        ->type_name("N")
        ->check(CLI::Range(0, 4096))
        ->group(faults);
    // With the value limited to these two words, the server can test for "http" and take any other
    // non-empty value as https.
    app->add_option("--redirect", o->redirect,
                    "answer song requests with a redirect to the same song over SCHEME (http: the "
                    "time-service port, which then serves songs too)")
        ->type_name("SCHEME")
        ->check(CLI::IsMember({"http", "https"}))
        ->group(faults);
    // Negative values put the clock behind: -60 makes the server an hour late.
    app->add_option("--clock-offset-minutes", o->clockOffsetMinutes,
                    "run the server clock N minutes off (the time service too)")
        ->type_name("N")
        ->check(CLI::Range(-100000, 100000))
        ->group(faults);
    app->add_flag("--silent-time", o->silentTime, "the time service never answers")->group(faults);
    return app;
}

// The key, ready-file and web-root paths stay empty here, which marks them as not given.
CdnOptions Defaults() {
    CdnOptions o;
    const auto certs = platform::DefaultDataFolder() / "certs";
    o.root = std::filesystem::path(platform::BuildGenDir()) / "cdn";
    o.config = platform::DevNetConfigFile();
    o.cert = certs / "server.pem";
    o.certKey = certs / "server.key";
    return o;
}

}  // namespace

// Nothing is parsed here; the parser is built just to format its help, and o lives until that is
// done.
std::string CdnUsage() {
    CdnOptions o = Defaults();
    return MakeParser(&o)->help();
}

// A --help request also returns options, so the caller has to look at *help before using the
// result. *error is written on failure alone. Each entry of args is parsed, so the program name
// must not be among them.
std::optional<CdnOptions> ParseCdnOptions(const std::vector<std::string>& args, bool* help,
                                          std::string* error) {
    CdnOptions o = Defaults();
    *help = false;
    // CLI11 takes a vector of arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // CallForHelp derives from CLI::Error, so its handler has to stand first; otherwise --help
    // would be reported as an error.
    try {
        MakeParser(&o)->parse(reversed);
    } catch (const CLI::CallForHelp&) {
        *help = true;
    } catch (const CLI::Error& e) {
        *error = e.what();
        return std::nullopt;
    }
    return o;
}

}  // namespace cdn
