#pragma once
// What the stand-in ads service draws: a full-screen ad card above everything (title,
// progress bar, countdown, close button) and a banner strip at the bottom. Nodes of its own
// overlay canvas, made on first use and rebuilt if the scene graph was cleared. Frame
// thread only.

#include <functional>
#include <string>

#include "platform/scene/Node.h"

namespace platform {

struct AdPresentation;
class Image;
class Text;

class AdPlaceholder {
  public:
    // After a full-screen ad goes, its shade stays (clear) this long and takes the touches: a
    // tap aimed at its close button just as the ad closed itself reaches nothing below.
    static constexpr double kTapShieldMs = 600.0;

    // Shows what `now` says; `onClose` runs when the player taps the close button.
    void Update(const AdPresentation& now, const std::function<void()>& onClose);
    // The overlay root, "AdsStandIn" (null until first needed).
    Node* Root() const { return root_.Get(); }
    // The countdown line as shown ("Reward in 3 s").
    std::string Countdown() const;

  private:
    void Build();

    NodeHandle root_;
    NodeHandle full_;
    NodeHandle banner_;
    Text* title_ = nullptr;
    Text* countdown_ = nullptr;
    Image* fill_ = nullptr;
    Image* shade_ = nullptr;
    bool wasFullScreen_ = false;
    double shieldUntilMs_ = -1.0;
    std::function<void()> onClose_;
};

}  // namespace platform
