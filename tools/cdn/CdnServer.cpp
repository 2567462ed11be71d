/*
 * Runs two HTTP servers side by side, one over TLS for songs and the web page, one in plain HTTP
 * for the time. Start binds both ports and gives each server a listening thread; each request then
 * passes the pre-routing step, which counts and may delay it, before a route hands it to Song,
 * Time or Stats. Song checks the path, stamp and signature, and shapes its reply by the configured
 * faults. Handlers run on several threads, so the counters and the stop flag share one mutex. Stop
 * wakes the handlers that are waiting before it joins the threads.
 */
#include "tools/cdn/CdnServer.h"

#include "platform/core/Clock.h"
#include "tools/cdn/SignedPath.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace cdn {
namespace {

// Covers IPv4, IPv6, and IPv4 addresses in the mapped form that a dual-stack socket reports, such
// as ::ffff:127.0.0.1.
bool IsLoopback(const std::string& address) {
    return address.rfind("127.", 0) == 0 || address == "::1" || address.rfind("::ffff:127.", 0) == 0;
}

// An empty file counts as success and gives an empty string: the result depends on the input
// stream, not on whether bytes were copied.
bool ReadWhole(const std::filesystem::path& file, std::string* out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *out = std::move(s).str();
    return !in.bad();
}

}  // namespace

CdnServer::CdnServer(CdnOptions options, std::string signKey)
    : options(std::move(options)), signKey(std::move(signKey)) {}

// Destroying a std::thread that is still joinable ends the process, so both threads have to be
// joined first.
CdnServer::~CdnServer() { Stop(); }

bool CdnServer::Start(std::string* error) {
    auto tls = std::make_unique<httplib::SSLServer>(options.cert.c_str(), options.certKey.c_str());
    if (!tls->is_valid()) {
        *error = "cannot load the certificate " + options.cert.string() + " and key " +
                 options.certKey.string() + " (run scripts/make-certs)";
        return false;
    }
    songServer = std::move(tls);
    timeServer = std::make_unique<httplib::Server>();
    Route(*songServer, true);
    Route(*timeServer, false);
    // Short keep-alive so that a stop never waits long on an idle connection.
    songServer->set_keep_alive_timeout(2);
    timeServer->set_keep_alive_timeout(2);

    // Port 0 lets the system choose, and the chosen number is returned; otherwise the wanted port
    // comes back, or -1 if it could not be bound. *error is filled in here, so callers just test
    // for a result of 0 or less.
    auto bind = [&](httplib::Server& server, int wanted, const char* what) {
        const int got = wanted == 0 ? server.bind_to_any_port(options.host)
                                    : (server.bind_to_port(options.host, wanted) ? wanted : -1);
        if (got <= 0) {
            *error = std::string("cannot listen on ") + options.host + ":" + std::to_string(wanted) +
                     " for the " + what;
        }
        return got;
    };
    port = bind(*songServer, options.port, "content server");
    if (port <= 0) return false;
    if (!options.webRoot.empty() && !songServer->set_mount_point("/play/", options.webRoot.string())) {
        *error = "cannot serve the page from " + options.webRoot.string() + " (build the web version first)";
        return false;
    }
    timePort = bind(*timeServer, options.timePort, "time service");
    if (timePort <= 0) return false;
    // Both ports are stored before either thread starts, because handlers read them without a lock
    // to build redirects and the page origin.
    songThread = std::thread([this] { songServer->listen_after_bind(); });
    timeThread = std::thread([this] { timeServer->listen_after_bind(); });
    return true;
}

void CdnServer::Stop() {
    {
        // The flag changes under the mutex so that a handler between testing it and falling asleep
        // cannot miss the wake-up. Without the notify, a delayed or silent handler would keep its
        // server from finishing and the joins below would hang. A second call finds nothing left
        // to join.
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (songServer) songServer->stop();
    if (timeServer) timeServer->stop();
    if (songThread.joinable()) songThread.join();
    if (timeThread.joinable()) timeThread.join();
}

bool CdnServer::Wait(int ms) {
    std::unique_lock lock(mutex);
    // wait_for returns the predicate's value, which is true when stopping, so the negation gives
    // true after the full wait.
    return !wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
}

void CdnServer::WaitForStop() {
    std::unique_lock lock(mutex);
    wake.wait(lock, [this] { return stopping; });
}

// The offset shifts both the reported time and the stamp check. It is widened before multiplying
// because 100000 minutes is 6,000,000,000 ms, too much for a 32-bit int.
int64_t CdnServer::NowUnixMs() const {
    return platform::UtcNowMs() + static_cast<int64_t>(options.clockOffsetMinutes) * 60000;
}

void CdnServer::Route(httplib::Server& server, bool songs) {
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // Reading the counters neither adds to them nor waits for the injected delay.
        if (req.path == "/_stats") return httplib::Server::HandlerResponse::Unhandled;
        Count(req.path);
        // The delay blocks the thread that serves this request. If the server stops meanwhile, the
        // request ends here with 503 and no route runs.
        if (options.delayMs > 0 && !Wait(options.delayMs)) {
            res.status = 503;
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Routes are tried in the order they are added and the first match wins, so this one has to
    // stand before the catch-all patterns below.
    server.Get("/_stats", [this](const auto& req, auto& res) { Stats(req, res); });
    // A page's preflight, before a range request or a fetch with headers of its own.
    server.Options(".*", [this](const auto&, auto& res) {
        AllowPage(res);
        res.set_header("Access-Control-Allow-Methods", "GET, HEAD");
        res.set_header("Access-Control-Allow-Headers", "Range");
        res.set_header("Access-Control-Max-Age", "86400");
        res.status = 204;
    });
    if (songs) {
        // The page's own files, revalidated on every load and cross-origin isolated.
        server.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
        server.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
        server.set_file_request_handler([](const httplib::Request&, httplib::Response& res) {
            res.set_header("Cache-Control", "no-cache");
            res.set_header("Cross-Origin-Opener-Policy", "same-origin");
            res.set_header("Cross-Origin-Embedder-Policy", "require-corp");
            res.set_header("Cross-Origin-Resource-Policy", "same-origin");
        });
        if (!options.webRoot.empty()) {
            server.Get("/", [](const auto&, auto& res) { res.set_redirect("/play/"); });
            server.Get("/play", [](const auto&, auto& res) { res.set_redirect("/play/"); });
        }
        // A page served over HTTPS may not ask a plain-HTTP time service.
        server.Get("/time", [this](const auto& req, auto& res) { Time(req, res); });
        // Files mounted under /play/ are looked up before the routes, so this pattern does not
        // hide them.
        server.Get(".*", [this](const auto& req, auto& res) { Song(req, res); });
    } else {
        server.Get(".*", [this](const auto& req, auto& res) {
            // The far end of a redirect to plain HTTP.
            if (options.redirect == "http" && ParseSongPath(req.path)) {
                Song(req, res);
            } else {
                Time(req, res);
            }
        });
    }
    if (!options.quiet) {
        server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            // The signature is masked before it reaches the log.
            std::printf("%s %s -> %d\n", req.method.c_str(), MaskedPath(req.path).c_str(), res.status);
            std::fflush(stdout);
        });
    }
}

void CdnServer::Count(const std::string& path) {
    std::lock_guard lock(mutex);
    // Counting by masked path adds up requests that differ just in their signature. This runs
    // before any check of stamp or signature, so refused song requests count as well.
    ++pathCounts[MaskedPath(path)];
    if (auto song = ParseSongPath(path)) ++songCounts[song->id];
}

std::string CdnServer::PageOrigin() const {
    if (!options.pageOrigin.empty()) return options.pageOrigin;
    const bool v6 = options.host.find(':') != std::string::npos;
    return "https://" + (v6 ? "[" + options.host + "]" : options.host) + ":" + std::to_string(port);
}

void CdnServer::AllowPage(httplib::Response& res) const {
    res.set_header("Access-Control-Allow-Origin", PageOrigin());
    // Without this header a script on the page could not read Content-Range or ETag.
    res.set_header("Access-Control-Expose-Headers", "Content-Length, Content-Range, ETag");
}

void CdnServer::Song(const httplib::Request& req, httplib::Response& res) {
    // Refusals carry it too, so that the page reads why it got no song.
    AllowPage(res);
    // An isolated page elsewhere may load a song.
    res.set_header("Cross-Origin-Resource-Policy", "cross-origin");
    const auto song = ParseSongPath(req.path);
    if (!song) {
        res.status = 404;
        return;
    }
    // This comes before the stamp and signature checks, so a well-formed song path gets the
    // injected status even when its signature is wrong.
    if (options.status != 0) {
        res.status = options.status;
        if (options.errorBodyMb > 0) {
            // Filler made on the fly, so that a huge reply costs the server no memory.
            const size_t size = static_cast<size_t>(options.errorBodyMb) << 20;
            res.set_content_provider(size, "text/plain",
                                     [](size_t offset, size_t length, httplib::DataSink& sink) {
                                         static const std::string block(size_t{64} * 1024, 'e');
                                         return sink.write(block.data(), std::min(length, block.size()));
                                     });
        }
        return;
    }
    const int64_t nowUnix = NowUnixMs() / 1000;
    // The window is measured against the shifted clock, so a large enough clock offset makes fresh
    // URLs fail with 403.
    if (!StampInWindow(song->stamp, nowUnix, options.windowMinutes) || !SignatureMatches(*song, signKey)) {
        res.status = 403;
        return;
    }
    // The target carries hop=1, and a request with it gets the song. Without that mark an https
    // redirect would lead back to this same handler without end. The target request goes through
    // the signature check again.
    if (!options.redirect.empty() && !req.has_param("hop")) {
        const bool plain = options.redirect == "http";
        res.set_redirect(options.redirect + "://" + options.host + ":" +
                         std::to_string(plain ? timePort : port) + req.path + "?hop=1");
        return;
    }
    // The providers below run after this function has returned; their shared pointer keeps the
    // bytes alive until the reply is finished.
    auto data = std::make_shared<std::string>();
    if (!ReadWhole(options.root / "mp3" / song->file, data.get())) {
        res.status = 404;
        return;
    }
    if (options.emptyBody) {
        res.set_content("", "audio/mpeg");
        return;
    }
    // Padding is handled before the cut and no-length faults, so those have no effect on a padded
    // reply.
    if (options.paddedMb > 0) {
        // Filler made on the fly after the song: a reply far larger than a song, at no memory.
        const size_t total = data->size() + (static_cast<size_t>(options.paddedMb) << 20);
        // The offset decides what goes out: song bytes first, then filler, at most 64 KiB per
        // call. The done() branch ends a chunked reply, which has no announced length to stop at.
        auto provider = [data, total](size_t offset, httplib::DataSink& sink) {
            static const std::string block(size_t{64} * 1024, 'p');
            if (offset >= total) {
                sink.done();
                return true;
            }
            if (offset < data->size()) {
                return sink.write(data->data() + offset,
                                  std::min<size_t>(data->size() - offset, block.size()));
            }
            return sink.write(block.data(), std::min(total - offset, block.size()));
        };
        if (options.chunked) {
            res.set_chunked_content_provider("audio/mpeg", provider);
        } else {
            res.set_content_provider(total, "audio/mpeg",
                                     [provider](size_t offset, size_t, httplib::DataSink& sink) {
                                         return provider(offset, sink);
                                     });
        }
        return;
    }
    // Half the song when cutting, then the connection drops.
    const size_t sent = options.cutBody ? data->size() / 2 : data->size();
    if (options.noLength || options.chunked) {
        auto provider = [data, sent, cut = options.cutBody](size_t offset, httplib::DataSink& sink) {
            if (offset < sent)
                return sink.write(data->data() + offset, std::min<size_t>(sent - offset, size_t{64} * 1024));
            // Returning false drops the connection without the closing chunk, which is how a
            // client can tell a cut chunked body from a complete one.
            if (cut) return false;
            sink.done();
            return true;
        };
        if (options.chunked) {
            res.set_chunked_content_provider("audio/mpeg", provider);
        } else {
            res.set_content_provider("audio/mpeg", provider);
        }
        return;
    }
    if (!options.cutBody) {
        res.set_content(*data, "audio/mpeg");
        return;
    }
    // Announce the whole length, send half, then drop the connection.
    res.set_content_provider(data->size(), "audio/mpeg",
                             [data, sent](size_t offset, size_t, httplib::DataSink& sink) {
                                 // The client was promised data->size() bytes and gets half, so it
                                 // sees a short body and not a shorter song.
                                 if (offset < sent) sink.write(data->data() + offset, sent - offset);
                                 return false;
                             });
}

void CdnServer::Time(const httplib::Request& req, httplib::Response& res) {
    {
        // The lock has its own scope because WaitForStop takes the same mutex; holding it any
        // longer would deadlock. Counting first means that unanswered requests are included.
        std::lock_guard lock(mutex);
        ++timeCount;
    }
    if (options.silentTime) {
        // Hold the connection without a word until the server stops.
        WaitForStop();
        res.status = 503;
        return;
    }
    // The milliseconds go out as a string, not as a JSON number.
    nlohmann::json reply = {
        {"api", "cadence.time.now"},
        {"v", "1.0"},
        {"ret", {"SUCCESS::ok"}},
        {"data", {{"t", std::to_string(NowUnixMs())}}},
    };
    AllowPage(res);
    // A cached reply would hand out an old time.
    res.set_header("Cache-Control", "no-store");
    res.set_content(reply.dump(), "application/json");
}

void CdnServer::Stats(const httplib::Request& req, httplib::Response& res) {
    if (!IsLoopback(req.remote_addr)) {
        res.status = 403;
        return;
    }
    nlohmann::json reply;
    {
        // The maps are copied under the lock, so the three counters belong to one moment; the text
        // is built and sent after it is released.
        std::lock_guard lock(mutex);
        reply["paths"] = pathCounts;
        reply["songs"] = songCounts;
        reply["time"] = timeCount;
    }
    res.set_content(reply.dump(), "application/json");
}

}  // namespace cdn
