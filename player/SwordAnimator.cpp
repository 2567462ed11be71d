#include "player/SwordAnimator.h"

#include "platform/fx/FxRuntime.h"

void SwordAnimator::OnStateEnter(platform::fx::Animator& animator, const platform::fx::AnimatorStateInfo&) {
    animator.Update(0.0f);
}

void SwordAnimator::OnStateUpdate(platform::fx::Animator& animator,
                                  const platform::fx::AnimatorStateInfo& state) {
    if (animator.GetInteger("attack") != 0 && state.normalizedTime >= 1.0f) {
        animator.SetInteger("attack", 0);
        platform::fx::SetTrailEmission(false);
    }
}
