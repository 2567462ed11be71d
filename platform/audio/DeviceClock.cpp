#include "platform/audio/DeviceClock.h"

#include <algorithm>
#include <chrono>

namespace platform {

DeviceClock::DeviceClock(int rate, int latencyFrames) : rate_(rate), latency_(std::max(0, latencyFrames)) {}

void DeviceClock::OnCallback(int64_t framesBefore, int frames, double now) {
    constexpr auto relaxed = std::memory_order_relaxed;
    const uint32_t sequence = sequence_.load(relaxed);
    sequence_.store(sequence + 1, relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    const double heard = static_cast<double>(framesBefore - latency_);
    const size_t head = (anchorHead_.load(relaxed) + 1) % kHistory;
    anchors_[head].time.store(now, relaxed);
    anchors_[head].offset.store(heard - rate_ * now, relaxed);
    anchorHead_.store(head, relaxed);
    anchorCount_.store(std::min(anchorCount_.load(relaxed) + 1, kHistory), relaxed);
    floor_.store(std::max(floor_.load(relaxed), heard), relaxed);
    // A late callback does not stop the speaker: it can play on up to all that was handed out.
    ceiling_.store(std::max(ceiling_.load(relaxed), static_cast<double>(framesBefore + frames)), relaxed);
    started_.store(true, relaxed);
    sequence_.store(sequence + 2, std::memory_order_release);
}

double DeviceClock::HeardFrame(double now) {
    constexpr auto relaxed = std::memory_order_relaxed;
    double heard = 0.0;
    for (;;) {
        const uint32_t before = sequence_.load(std::memory_order_acquire);
        if ((before & 1u) != 0) continue;
        if (!started_.load(relaxed)) return last_;
        const size_t head = anchorHead_.load(relaxed);
        const size_t count = anchorCount_.load(relaxed);
        double offset = anchors_[head].offset.load(relaxed);
        size_t index = head;
        for (size_t i = 0; i < count; ++i) {
            const Anchor& a = anchors_[index];
            if (now - a.time.load(relaxed) > kWindowSeconds && i > 0) break;
            offset = std::max(offset, a.offset.load(relaxed));
            index = (index + kHistory - 1) % kHistory;
        }
        const double low = floor_.load(relaxed);
        const double high = ceiling_.load(relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (sequence_.load(relaxed) != before) continue;  // a callback came in between
        heard = std::clamp(rate_ * now + offset, low, std::max(low, high));
        break;
    }
    last_ = std::max(last_, std::max(0.0, heard));
    return last_;
}

void DeviceClock::Reset() {
    anchorCount_.store(0);
    anchorHead_.store(0);
    floor_.store(0.0);
    ceiling_.store(0.0);
    started_.store(false);
    last_ = 0.0;
}

double HighResolutionSeconds() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace platform
