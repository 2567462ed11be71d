#pragma once
// Times the hammer strike: the hit effect half-way through, the end of the strike at 80 %.

#include "platform/fx/Animator.h"

class HammerAnimator : public platform::fx::StateBehaviour {
  public:
    int playState = 0;

    void OnStateEnter(platform::fx::Animator& animator,
                      const platform::fx::AnimatorStateInfo& state) override;
    void OnStateUpdate(platform::fx::Animator& animator,
                       const platform::fx::AnimatorStateInfo& state) override;
};
