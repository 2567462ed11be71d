#include "platform/audio/DeviceClock.h"

#include <algorithm>
#include <chrono>

namespace platform {

DeviceClock::DeviceClock(int rate, int latencyFrames) : rate_(rate), latency_(std::max(0, latencyFrames)) {}

void DeviceClock::OnCallback(int64_t framesBefore, int frames, double now) {
    std::lock_guard lock(mutex_);
    const double heard = static_cast<double>(framesBefore - latency_);
    anchorHead_ = (anchorHead_ + 1) % kHistory;
    anchors_[anchorHead_] = Anchor{now, heard - rate_ * now};
    anchorCount_ = std::min(anchorCount_ + 1, kHistory);
    floor_ = std::max(floor_, heard);
    // A late callback does not stop the speaker: it can play on up to all that was handed out.
    ceiling_ = std::max(ceiling_, static_cast<double>(framesBefore + frames));
    started_ = true;
}

double DeviceClock::HeardFrame(double now) {
    std::lock_guard lock(mutex_);
    if (!started_) return last_;
    double offset = anchors_[anchorHead_].offset;
    size_t index = anchorHead_;
    for (size_t i = 0; i < anchorCount_; ++i) {
        const Anchor& a = anchors_[index];
        if (now - a.time > kWindowSeconds && i > 0) break;
        offset = std::max(offset, a.offset);
        index = (index + kHistory - 1) % kHistory;
    }
    double heard = std::clamp(rate_ * now + offset, floor_, ceiling_);
    last_ = std::max(last_, std::max(0.0, heard));
    return last_;
}

void DeviceClock::Reset() {
    std::lock_guard lock(mutex_);
    anchorCount_ = 0;
    anchorHead_ = 0;
    floor_ = ceiling_ = last_ = 0.0;
    started_ = false;
}

double HighResolutionSeconds() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace platform
