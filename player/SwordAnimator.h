#pragma once
// Ends a hand's swing: once a swing state has played through, "attack" goes back to 0 and
// the weapon trail stops.

#include "platform/fx/Animator.h"

class SwordAnimator : public platform::fx::StateBehaviour {
  public:
    // A new behaviour on every state of `animator`, called through the states' own enter and
    // update callbacks (a behaviour list is copied on every step; the callbacks are not).
    static void AttachTo(platform::fx::Animator& animator);

    void OnStateEnter(platform::fx::Animator& animator,
                      const platform::fx::AnimatorStateInfo& state) override;
    void OnStateUpdate(platform::fx::Animator& animator,
                       const platform::fx::AnimatorStateInfo& state) override;
};
