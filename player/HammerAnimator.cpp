/*
 * Turns the progress of an animator state into two messages, the effect and then the end of the
 * strike. AttachTo hooks a new instance to a state, entering that state rearms it, and updates
 * send the messages.
 */
#include "player/HammerAnimator.h"

#include <memory>

#include "frame/MessageCtrl.h"
#include "frame/Messages.h"

void HammerAnimator::OnStateEnter(platform::fx::Animator& animator, const platform::fx::AnimatorStateInfo&) {
    animator.Update(0.0f);
    playState = 0;
}

void HammerAnimator::OnStateUpdate(platform::fx::Animator& animator,
                                   const platform::fx::AnimatorStateInfo& state) {
    // playState limits the effect to one per entry. If an update jumps from 0.4 to 0.9, both
    // messages go out, effect first.
    if (playState == 0 && state.normalizedTime >= 0.5f) {
        playState = 1;
        MessageSend::Send(OreViewMes::PlayEffect);
    }
    if (animator.GetInteger("aniState") != 0 && state.normalizedTime >= 0.8f) {
        // Clearing the parameter stops the next update from sending the end again, and lets Hammer
        // accept a new strike.
        animator.SetInteger("aniState", 0);
        MessageSend::Send(OreViewMes::AnimationDone);
    }
}

void HammerAnimator::AttachTo(platform::fx::Animator& animator, std::string_view state) {
    platform::fx::AnimatorState* target = animator.FindState(state);
    if (!target) return;
    // Both callbacks share this instance and keep it alive for as long as they exist.
    auto self = std::make_shared<HammerAnimator>();
    target->onEnter = [self](platform::fx::Animator& a, const platform::fx::AnimatorStateInfo& i) {
        self->OnStateEnter(a, i);
    };
    target->onUpdate = [self](platform::fx::Animator& a, const platform::fx::AnimatorStateInfo& i) {
        self->OnStateUpdate(a, i);
    };
}
