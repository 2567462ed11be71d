#pragma once
// Times the hammer strike: the hit effect half-way through, the end of the strike at 80 %.

#include <string_view>

#include "platform/fx/Animator.h"

class HammerAnimator : public platform::fx::StateBehaviour {
  public:
    int playState = 0;

    // A new behaviour on the state named `state` of `animator`, through its own callbacks.
    static void AttachTo(platform::fx::Animator& animator, std::string_view state);

    void OnStateEnter(platform::fx::Animator& animator,
                      const platform::fx::AnimatorStateInfo& state) override;
    void OnStateUpdate(platform::fx::Animator& animator,
                       const platform::fx::AnimatorStateInfo& state) override;
};
