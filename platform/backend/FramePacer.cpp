/*
 * Picks how frames are timed and works out the sleep after each swap, moving from vsync to the
 * timer when swaps do not wait.
 */
#include "platform/backend/FramePacer.h"

#include <algorithm>

namespace platform {

const char* PacingName(Pacing pacing) {
    switch (pacing) {
        case Pacing::AdaptiveVsync:
            return "adaptive vsync";
        case Pacing::Vsync:
            return "vsync";
        default:
            return "timer";
    }
}

Pacing ChoosePacing(bool wanted, int refreshesPerFrame, const std::function<bool(int)>& setSwapInterval) {
    const int n = std::max(1, refreshesPerFrame);
    if (wanted) {
        if (setSwapInterval(-n)) return Pacing::AdaptiveVsync;
        if (setSwapInterval(n)) return Pacing::Vsync;
    }
    setSwapInterval(0);
    return Pacing::Delay;
}

int RefreshesPerFrame(int targetFps, int refreshHz) {
    // Every n-th refresh with n as large as keeps the rate at or above the target.
    if (targetFps <= 0 || refreshHz <= 0 || targetFps >= refreshHz) return 1;
    // The division rounds down, so 144 Hz with a target of 60 gives 2, which is 72 fps.
    return std::max(1, refreshHz / targetFps);
}

double FramePacer::AfterSwap(double now) {
    const double previous = lastSwap_;
    lastSwap_ = now;
    if (pacing_ != Pacing::Delay) {
        // The first swap has no predecessor and is not judged. At 60 fps a gap under about 8.3 ms
        // counts as early.
        if (previous >= 0.0 && now - previous < frameSeconds_ * kEarlyShare) {
            if (++earlySwaps_ >= kEarlySwapsToGiveUp) {
                pacing_ = Pacing::Delay;
                nextFrame_ = now;
            }
        } else {
            earlySwaps_ = 0;
        }
        if (pacing_ != Pacing::Delay) return 0.0;
    }
    if (nextFrame_ < 0.0) nextFrame_ = now;
    // Deadlines advance from the last deadline, not from `now`, so a sleep that runs slightly long
    // shortens the next one instead of adding up.
    nextFrame_ += frameSeconds_;
    if (nextFrame_ > now) return nextFrame_ - now;
    if (now - nextFrame_ > 0.25) nextFrame_ = now;  // far behind (a stall): do not try to catch up
    return 0.0;
}

}  // namespace platform
