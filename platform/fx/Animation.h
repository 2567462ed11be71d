#pragma once
// A plain clip player for looping or one-shot motions that need no state machine (the
// tutorial's hand, pulsing buttons, star markers): play a clip by name, stop, ask whether
// it plays.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fx/AnimationClip.h"
#include "platform/fx/FxRuntime.h"

namespace platform::fx {

class Animation : public FxComponent {
  public:
    Animation() : FxComponent(Phase::Animate) {}

    std::vector<std::shared_ptr<const AnimationClip>> clips;
    std::string clip;  // the default clip; empty: the first
    bool playAutomatically = true;

    // Starts a clip from its beginning (the default one when no name is given); false when
    // there is no such clip.
    bool Play(std::string_view name = {});
    // Stops where it is; the pose stays.
    void Stop();
    // Playing at all, or playing that clip.
    bool IsPlaying(std::string_view name = {}) const;
    float Time() const { return time_; }

    void Step(float dt) override;
    void OnBecameActive(bool first) override;
    Component* CloneFor(Node&) const override;

  private:
    const AnimationClip* Find(std::string_view name) const;

    const AnimationClip* playing_ = nullptr;
    float time_ = 0.0f;
};

}  // namespace platform::fx
