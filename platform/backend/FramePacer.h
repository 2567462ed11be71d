#pragma once
// How the desktop paces its frames. The display's vsync is the steady beat a rhythm game
// needs: adaptive vsync first (a late frame tears instead of waiting a whole refresh), then
// plain vsync; sleeping to a timer is the fallback, for drivers that offer neither or accept
// the interval but never wait on it (virtual displays).

#include <functional>

namespace platform {

enum class Pacing { AdaptiveVsync, Vsync, Delay };

const char* PacingName(Pacing pacing);

// Asks the driver for a swap every `refreshesPerFrame` refreshes, adaptive (negative
// interval) first, then plain; `setSwapInterval` returns whether the driver took it. Without
// `wanted`, or when neither is taken, the interval is set to 0 and the result is Delay.
Pacing ChoosePacing(bool wanted, int refreshesPerFrame,
                    const std::function<bool(int interval)>& setSwapInterval);

// The display refreshes per game frame for a target frame rate: 1 at or above the refresh
// rate (or when it is unknown), 2 for 30 fps on 60 Hz, never a rate below the target.
int RefreshesPerFrame(int targetFps, int refreshHz);

// Decides, after each swap, how long to sleep before the next frame.
class FramePacer {
  public:
    FramePacer() = default;
    FramePacer(Pacing pacing, double frameSeconds) : pacing_(pacing), frameSeconds_(frameSeconds) {}

    Pacing Mode() const { return pacing_; }
    // `now`: seconds at which the swap returned. Returns the seconds to sleep; 0 while vsync
    // paces. Swaps that keep returning far sooner than a frame switch this pacer to Delay.
    double AfterSwap(double now);

    // Swaps this much shorter than a frame mean the driver does not wait for the display.
    static constexpr double kEarlyShare = 0.5;
    // So many early swaps in a row before vsync is given up (a few may be early after a hitch).
    static constexpr int kEarlySwapsToGiveUp = 30;

  private:
    Pacing pacing_ = Pacing::Delay;
    double frameSeconds_ = 1.0 / 60.0;
    double lastSwap_ = -1.0;
    double nextFrame_ = -1.0;
    int earlySwaps_ = 0;
};

}  // namespace platform
