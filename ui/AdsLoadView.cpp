/*
 * Puts the loading overlay on its UI root and keeps its ring turning. InitCommponent has to find
 * the ring before OpenFrom can animate it.
 */
#include "ui/AdsLoadView.h"

#include "frame/CommonComs.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"

platform::Node* AdsLoadView::_root() const { return CommonComs::TripleUIRoot; }

void AdsLoadView::InitCommponent() { spinner = Find("Panel/Spinner"); }

void AdsLoadView::OpenFrom() {
    ViewBase::OpenFrom();
    // Checked after the base open, so a view that did not come up gets no endless tween.
    if (!spinner || !IsShown()) return;
    // One endless turn per open; linked to the ring, so it dies with the view.
    platform::tween::KillTweensOf(spinner);
    spinner->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    // Beyond360 is needed because -360 degrees is the same orientation as 0, and a shortest-path
    // rotation would stand still.
    platform::tween::LocalRotateTo(spinner, {0.0f, 0.0f, -360.0f}, 1.0f,
                                   platform::tween::RotateMode::Beyond360)
        .SetEase(platform::tween::Ease::Linear)
        .SetLoops(platform::tween::kInfiniteLoops)
        .SetLink(spinner->Handle());
}

float AdsLoadView::SpinnerAngle() const { return spinner ? spinner->LocalEulerAngles().z : 0.0f; }
