#pragma once
// Which device frame is being heard right now, for a device that pulls buffers from a
// callback. Each callback says how many frames were handed out before it; the frames queued
// ahead of the speaker (the latency) are not heard yet. Between callbacks the position runs
// on with the high-resolution clock.
//
// A callback can only be late, never early, so the least-delayed callback of the last half
// second anchors the line; the result stays between what was certainly heard at the last
// callback and what can have been heard before the next one, and never goes back.
//
// The callback never waits for a reader: it publishes its anchors through a sequence counter,
// and a reader that saw a callback in the middle of it reads again.

#include <array>
#include <atomic>
#include <cstdint>

namespace platform {

class DeviceClock {
  public:
    DeviceClock(int rate, int latencyFrames);

    // Device thread: `framesBefore` frames were handed out before this callback, which asks
    // for `frames` more; `now` is the high-resolution time in seconds.
    void OnCallback(int64_t framesBefore, int frames, double now);
    // One reader thread (the frame thread): the device frame heard at `now` (fractional),
    // never less than before.
    double HeardFrame(double now);
    // The driver's own count, unsmoothed: the frames heard by the latest callback plus the
    // time since it (at most that callback's buffer). For checking the clock from outside.
    double PlayedFrame(double now) const;
    // While no callback runs.
    void Reset();
    int LatencyFrames() const { return latency_; }

  private:
    static constexpr size_t kHistory = 128;
    static constexpr double kWindowSeconds = 0.5;

    struct Anchor {
        std::atomic<double> time{0.0};
        std::atomic<double> offset{0.0};  // heard frame minus rate × time
    };

    const double rate_;
    const int latency_;
    std::atomic<uint32_t> sequence_{0};  // odd while a callback writes
    std::array<Anchor, kHistory> anchors_{};
    std::atomic<size_t> anchorCount_{0};
    std::atomic<size_t> anchorHead_{0};
    std::atomic<double> floor_{0.0};    // certainly heard at the last callback
    std::atomic<double> ceiling_{0.0};  // all frames handed out: nothing beyond can be heard
    std::atomic<bool> started_{false};
    std::atomic<double> lastTime_{0.0};   // the latest callback
    std::atomic<double> lastHeard_{0.0};  // heard at the latest callback
    std::atomic<int> lastFrames_{0};      // what it asked for
    double last_ = 0.0;                   // the reader's last answer
};

// Monotonic high-resolution time in seconds.
double HighResolutionSeconds();

}  // namespace platform
