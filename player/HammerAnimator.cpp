#include "player/HammerAnimator.h"

#include "frame/MessageCtrl.h"
#include "frame/Messages.h"

void HammerAnimator::OnStateEnter(platform::fx::Animator& animator, const platform::fx::AnimatorStateInfo&) {
    animator.Update(0.0f);
    playState = 0;
}

void HammerAnimator::OnStateUpdate(platform::fx::Animator& animator,
                                   const platform::fx::AnimatorStateInfo& state) {
    if (playState == 0 && state.normalizedTime >= 0.5f) {
        playState = 1;
        MessageSend::Send(OreViewMes::PlayEffect);
    }
    if (animator.GetInteger("aniState") != 0 && state.normalizedTime >= 0.8f) {
        animator.SetInteger("aniState", 0);
        MessageSend::Send(OreViewMes::AnimationDone);
    }
}
