#pragma once
// The content server: songs over signed HTTPS URLs, a plain-HTTP time service, request
// counts on a loopback-only /_stats, and the injected faults of CdnOptions.

#include "tools/cdn/CdnOptions.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace cdn {

class CdnServer {
  public:
    CdnServer(CdnOptions options, std::string signKey);
    ~CdnServer();

    // Binds both ports and starts serving on background threads.
    bool Start(std::string* error);
    // Wakes delayed and silent handlers and waits for both servers to finish.
    void Stop();

    int Port() const { return port; }
    int TimePort() const { return timePort; }

  private:
    void Route(httplib::Server& server, bool songs);
    void Count(const std::string& path);
    void Song(const httplib::Request& req, httplib::Response& res);
    void Time(const httplib::Request& req, httplib::Response& res);
    void Stats(const httplib::Request& req, httplib::Response& res);
    // What a page from another origin needs to read a reply.
    void AllowPage(httplib::Response& res) const;
    std::string PageOrigin() const;
    // Sleeps up to ms, or until Stop; false when stopping.
    bool Wait(int ms);
    void WaitForStop();
    int64_t NowUnixMs() const;

    CdnOptions options;
    std::string signKey;
    std::unique_ptr<httplib::Server> songServer;
    std::unique_ptr<httplib::Server> timeServer;
    std::thread songThread;
    std::thread timeThread;
    int port = 0;
    int timePort = 0;

    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::map<std::string, int> pathCounts;
    std::map<std::string, int> songCounts;
    int timeCount = 0;
};

}  // namespace cdn
