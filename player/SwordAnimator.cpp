/*
 * Hooks one shared behaviour into the states of a hand's animator, so that a finished swing resets
 * the parameter Sword::PlayAttackAnimation set.
 */
#include "player/SwordAnimator.h"

#include <memory>

#include "platform/fx/FxRuntime.h"

void SwordAnimator::OnStateEnter(platform::fx::Animator& animator, const platform::fx::AnimatorStateInfo&) {
    animator.Update(0.0f);
}

void SwordAnimator::OnStateUpdate(platform::fx::Animator& animator,
                                  const platform::fx::AnimatorStateInfo& state) {
    // The test for a non-zero "attack" lets the reset run once per swing, not on every later
    // update.
    if (animator.GetInteger("attack") != 0 && state.normalizedTime >= 1.0f) {
        animator.SetInteger("attack", 0);
        platform::fx::SetTrailEmission(false);
    }
}

void SwordAnimator::AttachTo(platform::fx::Animator& animator) {
    auto self = std::make_shared<SwordAnimator>();
    for (auto& state : animator.states) {
        // Each callback holds a share of the behaviour, which therefore lives as long as the
        // callbacks do.
        state.onEnter = [self](platform::fx::Animator& a, const platform::fx::AnimatorStateInfo& i) {
            self->OnStateEnter(a, i);
        };
        state.onUpdate = [self](platform::fx::Animator& a, const platform::fx::AnimatorStateInfo& i) {
            self->OnStateUpdate(a, i);
        };
    }
}
