/*
 * Finds the loading notice's widgets, spins its ring when the notice opens and copies
 * LoadingMp3Ctrl's state into the widgets on Refesh. Data runs one way, from controller to view,
 * and the close button just sends LoadMp3Close. InitCommponent has to come first, because the
 * other methods use the pointers it finds and skip those that are null.
 */
#include "ui/LoadingMp3View.h"

#include "frame/CommonComs.h"
#include "frame/Messages.h"
#include "music/LoadingMp3Ctrl.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/Text.h"

namespace tw = platform::tween;

platform::Node* LoadingMp3View::_root() const { return CommonComs::TripleUIRoot; }

void LoadingMp3View::InitCommponent() {
    titleText = FindCom<platform::Text>("Panel/title");
    progressText = FindCom<platform::Text>("Panel/Slider/Text");
    bar = FindCom<platform::Slider>("Panel/Slider");
    closeBtn = Find("Panel/CloseBtn");
    spinner = Find("Panel/Spinner");
    WireButton("Panel/CloseBtn", MsgId(LoadMp3Mes::LoadMp3Close));
    if (closeBtn) closeBtn->SetActive(false);
}

void LoadingMp3View::OpenFrom() {
    ViewBase::OpenFrom();
    if (!spinner || !IsShown()) return;
    // Turning from the first frame, so the player sees the fetch is alive.
    tw::KillTweensOf(spinner->Handle());
    // The old spin is stopped and the angle reset first, so a reopened notice neither runs two
    // spins at once nor starts from a tilted ring.
    spinner->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    tw::LocalRotateTo(spinner, {0.0f, 0.0f, -360.0f}, 1.0f, tw::RotateMode::Beyond360)
        .SetEase(tw::Ease::Linear)
        .SetLoops(tw::kInfiniteLoops)
        .SetLink(spinner->Handle());
}

void LoadingMp3View::Refesh() {
    // Refreshing never creates the controller; without one the widgets keep what they show.
    if (!LoadingMp3Ctrl::HasInstance()) return;
    const LoadingMp3Ctrl* ctrl = LoadingMp3Ctrl::Instance();
    if (titleText) titleText->text = ctrl->title;
    // Set without a change event, so drawing the progress is not taken for a slider move.
    if (bar) bar->SetValueWithoutNotify(ctrl->progress);
    if (progressText) progressText->text = ctrl->ProgressText();
    if (closeBtn) closeBtn->SetActive(ctrl->closeShown);
    // A failed fetch stops the ring: nothing is loading any more.
    if (spinner && !ctrl->NetWork && ctrl->netloading) tw::KillTweensOf(spinner->Handle());
}
