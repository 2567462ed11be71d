#pragma once
// The thread on which the stand-in ads service answers, as a real one answers on threads of
// its own. Calls are posted with the service time at which they are due and run in that
// order (ties in posting order).
//
// The service time is real time on the desktop. For tests and the headless backend it is
// the game time handed in by the frame loop, and Flush lets the frame wait until every call
// due by then has run: the same frames then always see the same events.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {

class AdEventThread {
  public:
    enum class Clock { Real, Game };

    explicit AdEventThread(Clock clock);
    // Calls not yet due are dropped.
    ~AdEventThread();
    AdEventThread(const AdEventThread&) = delete;
    AdEventThread& operator=(const AdEventThread&) = delete;

    Clock ClockKind() const { return clock_; }
    // Service time in milliseconds.
    double Now() const;
    void Post(double dueMs, std::function<void()> call);
    // Game clock: moves the service time on (never back).
    void AdvanceTo(double ms);
    // Blocks until every call due by now has run; returns at once on the thread itself.
    void Flush();
    bool OnThread() const { return std::this_thread::get_id() == worker_.get_id(); }
    // Calls waiting, due or not.
    size_t Pending() const;

  private:
    void Run();
    double NowLocked() const;

    const Clock clock_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::multimap<std::pair<double, uint64_t>, std::function<void()>> queue_;
    uint64_t posted_ = 0;
    double gameMs_ = 0.0;
    bool running_ = false;  // a call is being made
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace platform
