/*
 * Estimates which device frame is heard, from the times at which callbacks arrive. The device
 * thread stores anchors and bounds in OnCallback, with the sequence counter odd while it writes.
 * HeardFrame and PlayedFrame copy what they need and start over if the counter was odd or has
 * changed. HeardFrame draws a line through the least-delayed recent anchor and keeps its last
 * answer as a lower limit, while PlayedFrame uses the latest callback alone.
 */
#include "platform/audio/DeviceClock.h"

#include <algorithm>
#include <chrono>

namespace platform {

DeviceClock::DeviceClock(int rate, int latencyFrames) : rate_(rate), latency_(std::max(0, latencyFrames)) {}

void DeviceClock::OnCallback(int64_t framesBefore, int frames, double now) {
    // Only this thread writes, so it reads its own values relaxed; the stores are releases, so
    // a reader that sees one of them also sees the odd count and reads again.
    constexpr auto relaxed = std::memory_order_relaxed;
    constexpr auto release = std::memory_order_release;
    const uint32_t sequence = sequence_.fetch_add(1, std::memory_order_acq_rel);
    const double heard = static_cast<double>(framesBefore - latency_);
    const size_t head = (anchorHead_.load(relaxed) + 1) % kHistory;
    anchors_[head].time.store(now, release);
    // A late callback gives a smaller offset. At 48000 Hz, 4800 heard at 0.1 s gives 0, while 9600
    // heard at 0.202 s, 2 ms late, gives -96; the reader takes the larger.
    anchors_[head].offset.store(heard - rate_ * now, release);
    anchorHead_.store(head, release);
    anchorCount_.store(std::min(anchorCount_.load(relaxed) + 1, kHistory), release);
    floor_.store(std::max(floor_.load(relaxed), heard), release);
    // A late callback does not stop the speaker: it can play on up to all that was handed out.
    ceiling_.store(std::max(ceiling_.load(relaxed), static_cast<double>(framesBefore + frames)), release);
    lastTime_.store(now, release);
    lastHeard_.store(heard, release);
    lastFrames_.store(frames, release);
    started_.store(true, release);
    sequence_.store(sequence + 2, std::memory_order_release);
}

double DeviceClock::HeardFrame(double now) {
    constexpr auto acquire = std::memory_order_acquire;
    double heard = 0.0;
    for (;;) {
        const uint32_t before = sequence_.load(std::memory_order_acquire);
        if ((before & 1u) != 0) continue;
        if (!started_.load(acquire)) return last_;
        const size_t head = anchorHead_.load(acquire);
        const size_t count = anchorCount_.load(acquire);
        double offset = anchors_[head].offset.load(acquire);
        size_t index = head;
        for (size_t i = 0; i < count; ++i) {
            const Anchor& a = anchors_[index];
            // Anchors are walked from newest to oldest, so the first one outside the window ends
            // the search. The newest counts whatever its age, so a stalled device still has a
            // line.
            if (now - a.time.load(acquire) > kWindowSeconds && i > 0) break;
            offset = std::max(offset, a.offset.load(acquire));
            index = (index + kHistory - 1) % kHistory;
        }
        const double low = floor_.load(acquire);
        const double high = ceiling_.load(acquire);
        // After the acquires above: a callback that came in between shows here.
        if (sequence_.load(std::memory_order_relaxed) != before) continue;
        // With a latency of 1000, 5000 frames before and 512 asked for, the answer stays within
        // 4000 and 5512. The inner max keeps the bounds in order, as std::clamp requires.
        heard = std::clamp(rate_ * now + offset, low, std::max(low, high));
        break;
    }
    last_ = std::max(last_, std::max(0.0, heard));
    return last_;
}

double DeviceClock::PlayedFrame(double now) const {
    constexpr auto acquire = std::memory_order_acquire;
    for (;;) {
        const uint32_t before = sequence_.load(acquire);
        if ((before & 1u) != 0) continue;
        if (!started_.load(acquire)) return 0.0;
        const double time = lastTime_.load(acquire);
        const double heard = lastHeard_.load(acquire);
        const int frames = lastFrames_.load(acquire);
        if (sequence_.load(std::memory_order_relaxed) != before) continue;
        // Time since the callback counts for at most its own buffer, so the position stands still
        // when the next callback is overdue.
        const double since = std::clamp((now - time) * rate_, 0.0, static_cast<double>(frames));
        return std::max(0.0, heard + since);
    }
}

// Clearing `last_` lets HeardFrame start again from 0. Old anchors may stay in the array, as a
// count of 0 hides them.
void DeviceClock::Reset() {
    anchorCount_.store(0);
    anchorHead_.store(0);
    floor_.store(0.0);
    ceiling_.store(0.0);
    started_.store(false);
    lastTime_.store(0.0);
    lastHeard_.store(0.0);
    lastFrames_.store(0);
    last_ = 0.0;
}

double HighResolutionSeconds() {
    using Clock = std::chrono::steady_clock;
    // Set on the first call, so times count from then.
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace platform
