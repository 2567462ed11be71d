/*
 * Draws the revive screen: countdown, progress markers and the continue, buy and decline buttons.
 * It keeps no time itself; its caller passes the remaining seconds and the progress in, and
 * presses go out as DiedMes messages. SetCountDownText and ShowProgress share one text, so each
 * sets its own font size. tempTimer and playingAni remember the last number shown and the marker
 * that pulses.
 */
#include "ui/DiedView.h"

#include <algorithm>
#include <cmath>

#include "frame/CommonComs.h"
#include "frame/Messages.h"
#include "music/AudioMgr.h"
#include "music/ShotName.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/Text.h"

namespace tw = platform::tween;

namespace {

constexpr int kCountFontSize = 290;
constexpr int kPercentFontSize = 120;

// A gentle endless pulse, tied to the node so it dies with the screen.
void Pulse(platform::Node* node, float to, float seconds) {
    // A pulse may already be running; dropping it and resetting the scale keeps the new one from
    // starting at a half-grown size.
    tw::KillTweensOf(node->Handle());
    node->SetLocalScale(1.0f);
    tw::ScaleTo(node, to, seconds)
        .SetEase(tw::Ease::InOutSine)
        .SetLoops(tw::kInfiniteLoops, tw::LoopType::Yoyo)
        .SetLink(node->Handle());
}

void StopPulse(platform::Node* node) {
    if (!node) return;
    tw::KillTweensOf(node->Handle());
    // Killing a tween leaves the node at whatever scale it had reached, so it is set back to 1.
    node->SetLocalScale(1.0f);
}

}  // namespace

// Rounds to the nearest whole percent after clamping: 0.456 gives 46% and 1.3 gives 100%.
std::string PercentText(float p) {
    const float clamped = std::clamp(p, 0.0f, 1.0f);
    return std::to_string(static_cast<int>(std::lround(clamped * 100.0f))) + "%";
}

platform::Node* DiedView::_root() const { return CommonComs::SecondUIRoot; }

void DiedView::InitCommponent() {
    CountDownText = FindCom<platform::Text>("countDown/Text");
    fg = FindCom<platform::Image>("countDown/fg");
    noThans = Find("NoThanksBtn");
    noThanksText = FindCom<platform::Text>("NoThanksBtn/Text");
    ContinueAdBtn = Find("ContinueAdBtn");
    // The same node as the button, so the pulse scales the button itself.
    ContinueAdAnima = ContinueAdBtn;
    ContinueText = FindCom<platform::Text>("ContinueAdBtn/Text");
    goldBtn = Find("BuyBtn");
    slider = FindCom<platform::Slider>("Slider");
    sliderText = FindCom<platform::Text>("Slider/Text");
    for (int i = 0; i < startCount; ++i) {
        const std::string item = "Slider/item" + std::to_string(i);
        stars[static_cast<size_t>(i)] = Find(item);
        starAni[static_cast<size_t>(i)] = Find(item + "/star");
    }
    Confirm = FindCom<platform::Text>("Confirm");
    WireButton("NoThanksBtn", MsgId(DiedMes::NoTanks));
    WireButton("ContinueAdBtn", MsgId(DiedMes::Continue));
    WireButton("BuyBtn", MsgId(DiedMes::GoldBuy));
    // All three buttons start hidden, until ShowNoThanks and ShowAdButton decide which ones
    // appear.
    if (noThans) noThans->SetActive(false);
    if (ContinueAdBtn) ContinueAdBtn->SetActive(false);
    if (goldBtn) goldBtn->SetActive(false);
}

void DiedView::SetCountDownText(float t) {
    // Rounds up, so 2.3 s left shows 3. Frames with an unchanged number return early, which makes
    // the sound play once on reaching 1 instead of on every frame of that second.
    const int n = static_cast<int>(std::ceil(t));
    if (n == tempTimer) return;
    tempTimer = n;
    if (n == 1) AudioMgr::Instance()->Sound(ShotName::cutDown2);
    if (!CountDownText) return;
    CountDownText->fontSize = kCountFontSize;
    CountDownText->text = std::to_string(n);
}

void DiedView::SetFill(float value) {
    if (fg) fg->fillAmount = std::clamp(value, 0.0f, 1.0f);
}

void DiedView::SetSlider(float p) {
    // Set without notifying, so slider listeners do not take this for player input.
    if (slider) slider->SetValueWithoutNotify(p);
    if (sliderText) sliderText->text = PercentText(p);
    // Picks the marker being worked towards: p = 0.4 gives ceil(1.2) = 2, capped at startCount -
    // 1. Markers below it are shown still, this one is shown pulsing, and later ones are hidden.
    const int c = std::clamp(static_cast<int>(std::ceil(3.0f * p)), 0, startCount - 1);
    for (int i = 0; i < startCount; ++i) {
        platform::Node* marker = stars[static_cast<size_t>(i)];
        StopPulse(starAni[static_cast<size_t>(i)]);
        if (marker) marker->SetActive(i < c);
    }
    if (platform::Node* marker = stars[static_cast<size_t>(c)]) marker->SetActive(true);
    if (platform::Node* ani = starAni[static_cast<size_t>(c)]) Pulse(ani, 1.25f, 0.45f);
    playingAni = c;
}

// Swaps the slider for the confirm text and reuses the countdown text for the percentage.
void DiedView::ShowProgress(float p) {
    if (slider) slider->GetNode()->SetActive(false);
    if (Confirm) Confirm->GetNode()->SetActive(true);
    if (!CountDownText) return;
    CountDownText->fontSize = kPercentFontSize;
    CountDownText->text = PercentText(p);
}

void DiedView::ShowNoThanks(bool state) {
    if (noThans) noThans->SetActive(state);
}

// The ad and gold buttons are alternatives: showing one hides the other.
void DiedView::ShowAdButton(bool ad) {
    if (ContinueAdBtn) ContinueAdBtn->SetActive(ad);
    if (goldBtn) goldBtn->SetActive(!ad);
}

void DiedView::PlayAdAnima(bool state) {
    if (!ContinueAdAnima) return;
    if (state) {
        Pulse(ContinueAdAnima, 1.08f, 0.5f);
    } else {
        StopPulse(ContinueAdAnima);
    }
}

void DiedView::StopStarAnimations() {
    for (platform::Node* ani : starAni) StopPulse(ani);
    playingAni = -1;
}

// Also false when the marker has no star node, since playingAni is set even if nothing could be
// animated.
bool DiedView::StarPlaying(int index) const {
    if (index < 0 || index >= startCount) return false;
    platform::Node* ani = starAni[static_cast<size_t>(index)];
    return ani && index == playingAni;
}
