#pragma once
// Which device frame is being heard right now, for a device that pulls buffers from a
// callback. Each callback says how many frames were handed out before it; the frames queued
// ahead of the speaker (the latency) are not heard yet. Between callbacks the position runs
// on with the high-resolution clock.
//
// A callback can only be late, never early, so the least-delayed callback of the last half
// second anchors the line; the result stays between what was certainly heard at the last
// callback and what can have been heard before the next one, and never goes back.

#include <array>
#include <cstdint>
#include <mutex>

namespace platform {

class DeviceClock {
  public:
    DeviceClock(int rate, int latencyFrames);

    // Device thread: `framesBefore` frames were handed out before this callback, which asks
    // for `frames` more; `now` is the high-resolution time in seconds.
    void OnCallback(int64_t framesBefore, int frames, double now);
    // Any thread: the device frame heard at `now` (fractional), never less than before.
    double HeardFrame(double now);
    void Reset();
    int LatencyFrames() const { return latency_; }

  private:
    static constexpr size_t kHistory = 128;
    static constexpr double kWindowSeconds = 0.5;

    struct Anchor {
        double time = 0.0;
        double offset = 0.0;  // heard frame minus rate × time
    };

    std::mutex mutex_;
    const double rate_;
    const int latency_;
    std::array<Anchor, kHistory> anchors_{};
    size_t anchorCount_ = 0;
    size_t anchorHead_ = 0;
    double floor_ = 0.0;    // certainly heard at the last callback
    double ceiling_ = 0.0;  // all frames handed out: nothing beyond can be heard
    double last_ = 0.0;     // last answer
    bool started_ = false;
};

// Monotonic high-resolution time in seconds.
double HighResolutionSeconds();

}  // namespace platform
