/*
 * Binds the main menu's widgets and turns presses into MainMes messages, so the view itself opens
 * no page. InitCommponent has to run first: it finds the nodes, wires the buttons and puts up the
 * music page. After that the two page buttons go through one helper that keeps a single highlight
 * lit, while the setters push coins, sign-in day and gift count into the labels. Coin changes are
 * counted up or down over half a second, with the progress kept in fields shared by SetGold and
 * StepGold.
 */
#include "ui/MainView.h"

#include <cmath>
#include <string>

#include "frame/CommonComs.h"
#include "frame/MessageCtrl.h"
#include "frame/Messages.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/PropertyTweens.h"
#include "platform/tween/Tween.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/Text.h"
#include "ui/DIYTool.h"

namespace {

constexpr float kGoldCountSeconds = 0.5f;
constexpr float kOutOfSight = -5000.0f;

// Highlights one page button: it stops taking presses, its highlight fades in and grows.
void ShowPage(platform::Button* on, platform::Button* off, platform::Image* onBG, platform::Image* offBG,
              float fromAlpha, bool animate) {
    // The lit page's button stays dead until the other page is chosen, so pressing it twice cannot
    // send its message twice.
    if (on) on->SetInteractable(false);
    if (off) off->SetInteractable(true);
    if (offBG) offBG->GetNode()->SetActive(false);
    if (!onBG) return;
    platform::Node* node = onBG->GetNode();
    node->SetActive(true);
    if (!animate) {
        onBG->SetAlpha(1.0f);
        node->SetLocalScale(1.0f);
        return;
    }
    // A fade left over from an earlier press would go on writing the same alpha, so it is stopped
    // before the new one starts.
    platform::tween::KillTweensOf(node);
    onBG->SetAlpha(fromAlpha);
    platform::tween::PropertyTo(
        node->Handle(), [onBG] { return onBG->Alpha(); }, [onBG](const float& a) { onBG->SetAlpha(a); }, 1.0f,
        0.3f)
        .SetLink(node->Handle());
    DIYTool::UIScale(node, glm::vec3(0.8f), glm::vec3(1.0f), 0.1f, nullptr);
}

}  // namespace

platform::Node* MainView::_root() const { return CommonComs::MainUIRoot; }

void MainView::InitCommponent() {
    goldIcon = Find("Top/Gold/goldIcon");
    goldText = FindCom<platform::Text>("Top/Gold/goldText");
    gift = Find("Top/Gift");
    giftCount = FindCom<platform::Text>("Top/Gift/redPoint/Text");
    effect = Find("Top/BT_UIEF_UIHammer_001");
    // SetEffectState hides the hammer by moving it, so its resting place must be read before the
    // first call.
    if (effect) effectPos = effect->LocalPosition();
    musicBtn = FindCom<platform::Button>("Bottom/Music");
    equipBtn = FindCom<platform::Button>("Bottom/Equip");
    musicBG = FindCom<platform::Image>("Bottom/Music/MusicBG");
    equipBG = FindCom<platform::Image>("Bottom/Equip/EquipBG");
    singInTitle = FindCom<platform::Text>("Top/SingIn/Title");
    singInDay = FindCom<platform::Text>("Top/SingIn/Day");
    singInDue = Find("Top/SingIn/redPoint");

    WireButton("Top/Gold", static_cast<uint16_t>(MainMes::AddGoldClick));
    WireButton("Top/Gift", static_cast<uint16_t>(MainMes::GiftClick));
    WireButton("Top/ADBtn", static_cast<uint16_t>(MainMes::GiftClick));
    WireButton("Top/Setting", static_cast<uint16_t>(MainMes::SettingClick));
    WireButton("Top/SingIn", static_cast<uint16_t>(MainMes::SingInClick));
    if (musicBtn) musicBtn->onClick.AddListener([this] { MusicClick(); });
    if (equipBtn) equipBtn->onClick.AddListener([this] { EquipClick(); });

    SetGiftNumber(giftNumber);
    // The song list is the first page; the hammer joins the bar a moment later.
    ShowPage(musicBtn, equipBtn, musicBG, equipBG, 0.4f, false);
    // ShowPage only changes the look, so the first page has to be announced here as a press would
    // do.
    MessageSend::Send(MainMes::MusicClick);
    SetEffectState(false);
    // Tied to the decoration's node as well: a view whose nodes went with the scene stays quiet.
    if (effect)
        platform::tween::DelayedCall(
            2.0f, [this] { SetEffectState(true); }, LifeToken())
            .SetLink(effect->Handle());
}

void MainView::MusicClick() {
    ShowPage(musicBtn, equipBtn, musicBG, equipBG, 0.4f, true);
    MessageSend::Send(MainMes::MusicClick);
}

void MainView::EquipClick() {
    ShowPage(equipBtn, musicBtn, equipBG, musicBG, 0.5f, true);
    MessageSend::Send(MainMes::EquipClick);
}

// Lights the music button without animation and sends no message, unlike MusicClick.
void MainView::ShowMusicActive() { ShowPage(musicBtn, equipBtn, musicBG, equipBG, 0.4f, false); }

void MainView::SetGold(int target) {
    if (!goldText) return;
    // Only a number already at rest on the target is left alone; the same target given in
    // mid-count starts a fresh half second from the number on show.
    if (target == targetGold_ && !counting_ && shownGold_ == target && !goldText->text.empty()) return;
    targetGold_ = target;
    // Nothing to count from while the menu is out of sight: the number is simply there.
    if (!IsShown() || goldText->text.empty()) {
        counting_ = false;
        platform::tween::KillTweensOf(goldText->GetNode());
        shownGold_ = target;
        goldText->text = std::to_string(target);
        return;
    }
    // Starting from the shown number avoids a jump: if 100 to 200 is interrupted at 150 by a
    // target of 50, the label runs from 150 down to 50.
    fromGold_ = static_cast<float>(shownGold_);
    goldElapsed_ = 0.0f;
    counting_ = true;
    platform::Node* node = goldText->GetNode();
    platform::tween::KillTweensOf(node);
    // Range and duration are equal, so the tweened value is simply the seconds elapsed.
    platform::tween::ValueTo(0.0f, kGoldCountSeconds, kGoldCountSeconds, [this](float t) { StepGold(t); })
        .SetLink(node->Handle())
        .SetOwner(LifeToken());
}

void MainView::StepGold(float seconds) {
    // SetGold clears counting_ when it writes a number directly, so a late step cannot overwrite
    // it.
    if (!counting_ || !goldText) return;
    goldElapsed_ = seconds;
    const float k = std::min(1.0f, goldElapsed_ / kGoldCountSeconds);
    const float value = fromGold_ + (static_cast<float>(targetGold_) - fromGold_) * k;
    // From 100 to 200, 0.25 s gives k = 0.5 and shows 150. The last step takes the integer target
    // itself, as a float cannot hold every int above 16,777,216.
    shownGold_ = k >= 1.0f ? targetGold_ : static_cast<int>(std::lround(value));
    if (k >= 1.0f) counting_ = false;
    goldText->text = std::to_string(shownGold_);
}

void MainView::SetSingIn(int day, bool due) {
    if (singInDay) singInDay->text = std::to_string(day);
    if (singInDue) singInDue->SetActive(due);
}

void MainView::SetGiftNumber(int number) {
    // The raw number is kept even when negative; the label shows it as 0 and the gift is hidden.
    giftNumber = number;
    if (giftCount) giftCount->text = std::to_string(number > 0 ? number : 0);
    if (gift) gift->SetActive(number > 0);
}

void MainView::SetEffectState(bool on) {
    if (!effect) return;
    glm::vec3 p = effectPos;
    // Only x changes, so the node stays active while hidden and returns to exactly where it was.
    if (!on) p.x = kOutOfSight;
    effect->SetLocalPosition(p);
}
