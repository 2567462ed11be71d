/*
 * Looks up the prefab's nodes once, then draws the run's state on them and plays the short
 * effects. Two kinds of animation live here: flashes, heart blink, sparkles and combo pop are
 * plain counters that move only when Step is called with the frame's seconds, while the guide hand
 * and the drag hint run on tweens. Triggering an effect just records its start, and Step carries
 * it to its end and back to rest. Button presses leave as RunningMes messages, with at most a
 * small change of the view itself. A node that was not found stays null, and the methods that use
 * it then skip that part.
 */
#include "ui/GameRunView.h"

#include <algorithm>
#include <cmath>

#include "frame/CommonComs.h"
#include "frame/MessageCtrl.h"
#include "gameplay/GameLogic.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Camera.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Ease.h"
#include "platform/tween/PropertyTweens.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/EventTrigger.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/Text.h"
#include "platform/uikit/UiGeometry.h"

namespace tw = platform::tween;

namespace {

constexpr std::string_view kTag = "GameRunView";
// The flashes and the miss marker stay active and are hidden by distance: moved here when idle,
// brought back to be seen.
constexpr glm::vec2 kParked{-5000.0f, -5000.0f};
constexpr glm::vec2 kMissParked{5000.0f, 5000.0f};
constexpr float kFlashSeconds = 0.2f;

// Sets the anchored position on a RectTransform; a plain node gets the same numbers as its local
// position, with z forced to 0.
void SetAnchored(platform::Node* node, glm::vec2 p) {
    if (!node) return;
    if (auto* rect = node->GetComponent<platform::RectTransform>()) {
        rect->SetAnchoredPosition(p);
    } else {
        node->SetLocalPosition({p.x, p.y, 0.0f});
    }
}

// Keeps the red, green and blue, so a mix between this and the original changes only the alpha and
// the heart does not darken as it fades.
glm::vec4 Transparent(glm::vec4 c) { return {c.r, c.g, c.b, 0.0f}; }

}  // namespace

platform::Node* GameRunView::_root() const { return CommonComs::MainUIRoot; }

// Must run before any other method has something to work on. The lists are cleared before they are
// filled, so they hold just the children found by this call, in child order; that order is what
// the heart, star and sparkle indices mean.
void GameRunView::InitCommponent() {
    scoreMesh = FindCom<platform::Text>("scoreMesh");
    start = Find("start");
    if (start) {
        startImage = start->GetComponent<platform::Image>();
        auto* trigger = start->GetComponent<platform::EventTrigger>();
        if (!trigger) trigger = start->AddComponent<platform::EventTrigger>();
        trigger->onPointerDown.AddListener([this] { OnStartDown(); });
    }
    health = Find("Health");
    healths.clear();
    colorArr.clear();
    if (health) {
        for (size_t i = 0; i < health->ChildCount(); ++i) {
            platform::Node* fgNode = health->Child(i)->Find("fg");
            auto* image = fgNode ? fgNode->GetComponent<platform::Image>() : nullptr;
            // A child without an "fg" image is left out of both lists, so healths[i] and
            // colorArr[i] belong to the same heart.
            if (!image) continue;
            healths.push_back(image);
            // Saved before the image is made transparent on the next line; the other way round,
            // the stored colour would have alpha 0 and SetHearts could never light the heart.
            colorArr.push_back(image->color);
            image->color = Transparent(image->color);
        }
    }
    hpTrans = Find("HP");
    stars.clear();
    if (platform::Node* starRoot = Find("PbProgressBar/Star")) {
        for (size_t i = 0; i < starRoot->ChildCount(); ++i) {
            if (platform::Node* fgNode = starRoot->Child(i)->Find("fg")) stars.push_back(fgNode);
        }
    }
    pbGuide = Find("PbGuide");
    Bar = FindCom<platform::Slider>("PbProgressBar");
    pauseBtn = FindCom<platform::Button>("Pause");
    PauseWind = Find("PauseWind");
    continueText = FindCom<platform::Text>("PauseWind/Continue/Text");
    endText = FindCom<platform::Text>("PauseWind/END/Text");
    guide = Find("guide");
    guideText = FindCom<platform::Text>("guide/Text");
    hand = Find("guide/hand");
    dragHint = Find("dragHint");
    dragHintText = FindCom<platform::Text>("dragHint/Text");
    dragHand = Find("dragHint/hand");
    light = Find("light");
    missLight = Find("missLight");
    missTrans = Find("Image");
    BS_UIEffect_Bar_001 = Find("PbProgressBar/Handle Slide Area/Handle/BS_UIEffect_Bar_001");
    doubleHitMesh = FindCom<platform::Text>("Combo/ValueMesh");
    combo = Find("Combo");
    equipBtn = FindCom<platform::Button>("EquipBtn");
    gold = FindCom<platform::Text>("goldIcon/gold");
    slightRect = Find("Slight");
    slightArr.clear();
    if (slightRect) {
        for (size_t i = 0; i < slightRect->ChildCount(); ++i) {
            platform::Node* child = slightRect->Child(i);
            // Scale 0 is a sparkle's resting state, and StepPops brings it back there at the end
            // of each pop.
            child->SetLocalScale(0.0f);
            slightArr.push_back(child);
        }
    }
    // One idle record per sparkle node, matched by index with slightArr.
    sparkles_.assign(slightArr.size(), Sparkle{});
    uiCamera = CommonComs::UICamera;

    // The bus message goes first; the window follows the button at once.
    if (pauseBtn) {
        pauseBtn->onClick.AddListener([this] {
            MessageSend::Send(RunningMes::PauseClick);
            ShowPauseWind(true);
        });
    }
    if (auto* b = FindCom<platform::Button>("PauseWind/Continue")) {
        b->onClick.AddListener([this] {
            MessageSend::Send(RunningMes::ContinueClick);
            ShowPauseWind(false);
        });
    }
    if (auto* b = FindCom<platform::Button>("PauseWind/END")) {
        b->onClick.AddListener([this] {
            MessageSend::Send(RunningMes::ENDClick);
            ShowPauseWind(false);
        });
    }
    if (equipBtn) {
        equipBtn->onClick.AddListener([this] {
            MessageSend::Send(RunningMes::SceneEquip);
            ShowEquipClick(false);
        });
    }
    // These start parked because nothing else hides them before their first flash.
    SetAnchored(light, kParked);
    SetAnchored(missLight, kParked);
    SetAnchored(missTrans, kMissParked);
    if (PauseWind) PauseWind->SetActive(false);
    if (guide) guide->SetActive(false);
    if (dragHint) dragHint->SetActive(false);
}

// Acts on the press, not the release. Both the flag and the RunWait state must allow it, and the
// flag is dropped afterwards, so further presses send nothing until SetStartTouchable(true).
void GameRunView::OnStartDown() {
    if (!startTouchable_ || GameLogic::Instance()->State() != GameState::RunWait) return;
    MessageSend::Send(RunningMes::GameStart);
    ShowEquipClick(false);
    SetStartTouchable(false);
}

// The flag holds even when the area has no image. Turning raycastTarget off as well stops the
// image from catching touches meant for what lies behind it.
void GameRunView::SetStartTouchable(bool state) {
    startTouchable_ = state;
    if (startImage) startImage->raycastTarget = state;
}

void GameRunView::SetHearts(int count, bool clearOthers) {
    // More health than hearts lights every heart there is.
    const int shown = std::clamp(count, 0, static_cast<int>(healths.size()));
    // A blink still running would overwrite the colours set below on the next Step. It ends dark,
    // and the loop then relights that heart if it is among those shown.
    FinishBlink();
    for (size_t i = 0; i < healths.size(); ++i) {
        // With three hearts and a count of 2, hearts 0 and 1 light up; heart 2 goes dark only with
        // clearOthers, otherwise it keeps its present colour.
        if (static_cast<int>(i) < shown) {
            healths[i]->color = colorArr[i];
        } else if (clearOthers) {
            healths[i]->color = Transparent(colorArr[i]);
        }
    }
}

// The count is the health left after the loss, which is also the index of the lost heart: going
// from 3 to 2 blinks healths[2]. A count outside the hearts that exist does nothing, so health
// above the number of hearts can drop without a blink.
void GameRunView::ReduceBlood(int count) {
    if (count < 0 || count >= static_cast<int>(healths.size())) return;
    // Only one heart blinks at a time; an earlier one is put out at once and not left half faded.
    FinishBlink();
    bloodIndex_ = count;
    bloodTime_ = 0.0f;
    bloodImage = healths[static_cast<size_t>(count)];
    // The fade starts from the colour on screen now, so a heart that is already dark does not
    // flash on first.
    bloodFrom_ = bloodImage->color;
}

// Ends the blink in its final, transparent state, whether it ran out or was cut short. With no
// blink running it only resets fields that are already at rest.
void GameRunView::FinishBlink() {
    if (bloodIndex_ >= 0) {
        const auto i = static_cast<size_t>(bloodIndex_);
        healths[i]->color = Transparent(colorArr[i]);
    }
    bloodIndex_ = -1;
    bloodImage = nullptr;
}

// The frame step for every counter-driven effect here. The heart blink comes last because its
// branches return early; an effect added below it would stall whenever no heart blinks.
void GameRunView::Step(float seconds) {
    StepPops(seconds);
    // Parks the flash once, on the frame where the time runs out; afterwards the counter is at or
    // below 0 and the node is left alone.
    if (lightLeft_ > 0.0f) {
        lightLeft_ -= seconds;
        if (lightLeft_ <= 0.0f) SetAnchored(light, kParked);
    }
    if (missLeft_ > 0.0f) {
        missLeft_ -= seconds;
        if (missLeft_ <= 0.0f) {
            SetAnchored(missLight, kParked);
            // The miss marker shares the miss flash's timer, so both vanish on the same frame.
            SetAnchored(missTrans, kMissParked);
        }
    }
    if (bloodIndex_ < 0) return;
    // Out in 0.05 s, then back to its colour and out again, three times, durTime each way.
    constexpr float kFade = 0.05f;
    bloodTime_ += seconds;
    const glm::vec4 on = colorArr[static_cast<size_t>(bloodIndex_)];
    const glm::vec4 off = Transparent(on);
    if (bloodTime_ < kFade) {
        bloodImage->color = glm::mix(bloodFrom_, off, bloodTime_ / kFade);
        return;
    }
    // Time since the first fade, counted in half blinks. With durTime 0.1 and bloodTime_ 0.30, t
    // is 2.5: segment 2, halfway back to full colour. The lower bound on durTime keeps a zero from
    // dividing.
    const float t = (bloodTime_ - kFade) / std::max(durTime, 1e-3f);
    // Six segments are three times in and out, so with durTime 0.1 the blink lasts 0.65 s in all.
    // The last segment ends transparent, the same state FinishBlink sets, so there is no jump.
    if (t >= 6.0f) {
        FinishBlink();
        return;
    }
    const int segment = static_cast<int>(t);
    const float f = t - static_cast<float>(segment);
    // Even segments fade in and odd ones fade out.
    bloodImage->color = segment % 2 == 0 ? glm::mix(off, on, f) : glm::mix(on, off, f);
}

void GameRunView::SetStar(int star) {
    const int shown = std::clamp(star, 0, static_cast<int>(stars.size()));
    // Markers past the count are switched off too, so a smaller number, or 0 for a new run, takes
    // stars away again.
    for (size_t i = 0; i < stars.size(); ++i) stars[i]->SetActive(static_cast<int>(i) < shown);
}

void GameRunView::SetBar(float value) {
    // Moves the handle without firing the slider's change listeners, as this is progress shown and
    // not input.
    if (Bar) Bar->SetValueWithoutNotify(value);
}

void GameRunView::SetScore(const std::string& text) {
    if (scoreMesh) scoreMesh->text = text;
}

void GameRunView::SetGold(const std::string& text) {
    if (gold) gold->text = text;
}

void GameRunView::SetComboText(const std::string& text) {
    if (doubleHitMesh) doubleHitMesh->text = text;
}

// Starts a pop that StepPops plays. The tilt changes sign each time: from the initial 10 the first
// combo leans to −10, the next to 10. A combo during a pop restarts the size at 0.5 but turns on
// from the present rotation.
void GameRunView::ComboDoing() {
    if (!combo) return;
    comboZ = comboZ == _comboZ ? -_comboZ : _comboZ;
    combo->SetLocalScale(0.5f);
    comboFrom_ = combo->LocalEulerAngles();
    comboTime_ = 0.0f;
}

void GameRunView::StepPops(float seconds) {
    // A sparkle grows to 1 in 0.1 s and shrinks to 0 in the next 0.1 s.
    constexpr float kHalf = 0.1f;
    for (size_t i = 0; i < sparkles_.size() && i < slightArr.size(); ++i) {
        Sparkle& s = sparkles_[i];
        if (s.time < 0.0f) continue;
        s.time += seconds;
        // From scale 0, a sparkle is at 0.5 after 0.05 s, at 1 after 0.1 s and back at 0.5 after
        // 0.15 s. The last case pins it to exactly 0 when a long frame jumps past the end.
        const float scale = s.time < kHalf       ? glm::mix(s.from, 1.0f, s.time / kHalf)
                            : s.time < 2 * kHalf ? glm::mix(1.0f, 0.0f, (s.time - kHalf) / kHalf)
                                                 : 0.0f;
        slightArr[i]->SetLocalScale(scale);
        if (s.time >= 2 * kHalf) s.time = -1.0f;
    }
    // The combo label grows from 0.5 to 1 and turns to its tilt in 0.2 s.
    constexpr float kPop = 0.2f;
    if (comboTime_ < 0.0f || !combo) return;
    // Capped at the pop's length, so a long frame lands exactly on scale 1 and the full tilt, and
    // the test at the end then marks the pop idle.
    comboTime_ = std::min(comboTime_ + seconds, kPop);
    const float f = comboTime_ / kPop;
    combo->SetLocalScale(glm::mix(0.5f, 1.0f, f));
    // Angles read back come in 0..360: turn from the equivalent nearest the tilt, so that
    // 350° to −10° is no turn at all rather than a spin through upside down.
    const glm::vec3 to(0.5f, 0.5f, comboZ);
    glm::vec3 from = comboFrom_;
    // The remainder lies within −180..180, which picks the short way round. A label read back as
    // 350° and bound for 10° gives 340, remainder −20, so it starts from −10° and turns 20° rather
    // than 340°.
    for (int c = 0; c < 3; ++c) from[c] = to[c] + std::remainder(from[c] - to[c], 360.0f);
    combo->SetLocalEulerAngles(glm::mix(from, to, f));
    if (comboTime_ >= kPop) comboTime_ = -1.0f;
}

// A hit during a flash starts the 0.2 s again, so quick hits hold the light on instead of queuing
// flashes.
void GameRunView::ShowLight() {
    if (!light) return;
    SetAnchored(light, {0.0f, 0.0f});
    lightLeft_ = kFlashSeconds;
}

// Also starts the timer that parks the marker placed by SetMissPos; the marker has none of its
// own, so the two calls belong together.
void GameRunView::ShowMissLight() {
    if (!missLight) return;
    SetAnchored(missLight, {0.0f, 0.0f});
    missLeft_ = kFlashSeconds;
}

// Puts the miss marker over a point of the game world: the main camera turns the point into screen
// pixels, the UI camera casts those onto the marker's parent, and the result becomes an offset
// within that parent.
void GameRunView::SetMissPos(glm::vec3 world) {
    if (!missTrans) return;
    const platform::Camera* mainCamera = CommonComs::MainCamera;
    if (!mainCamera) return;
    // Only x and y come from the caller; depth is fixed at 0.5, so the z passed in has no effect
    // on where the marker lands.
    const glm::vec3 screen = mainCamera->WorldToScreenPoint({world.x, world.y, 0.5f});
    glm::vec3 onPlane{0.0f};
    platform::Node* parent = missTrans->Parent();
    // If the screen point does not meet the parent's plane, the marker stays where it was.
    if (!parent ||
        !platform::ScreenPointToWorldPointInRectangle(parent, {screen.x, screen.y}, uiCamera, onPlane)) {
        return;
    }
    glm::vec3 local = parent->InverseTransformPoint(onPlane);
    local.z = 0.0f;
    if (auto* rect = missTrans->GetComponent<platform::RectTransform>()) {
        // Anchored at the parent's centre in the template, so the local point is the offset.
        rect->SetAnchoredPosition({local.x, local.y});
    } else {
        missTrans->SetLocalPosition(local);
    }
    missTrans->SetLocalScale(1.0f);
}

// Starts the pop of one sparkle picked at random. It grows from its present scale, so picking one
// already in mid-pop restarts it without a jump.
void GameRunView::SlightAnimation() {
    if (slightArr.empty()) return;
    const auto i = static_cast<size_t>(platform::RandomRange(0, static_cast<int>(slightArr.size())));
    if (i < sparkles_.size()) sparkles_[i] = {0.0f, slightArr[i]->LocalScale().x};
}

void GameRunView::SetGuideState(bool state) {
    if (!guide) return;
    guide->SetActive(state);
    if (!hand) return;
    // The sweep loops for ever, so it has to be killed both on hiding and before a new start;
    // otherwise two tweens would drive the same x.
    tw::KillTweensOf(hand->Handle());
    auto* rect = hand->GetComponent<platform::RectTransform>();
    if (!rect) return;
    // Done on hiding as well, so the hand is back at the left end; the sweep runs from there to
    // 120.
    rect->SetAnchoredPosition({-120.0f, rect->AnchoredPosition().y});
    if (!state) return;
    // The hand sweeps side to side, as the steering does.
    tw::PropertyTo(
        hand->Handle(), [rect] { return rect->AnchoredPosition().x; },
        [rect](const float& x) { rect->SetAnchoredPositionX(x); }, 120.0f, 0.8f)
        .SetEase(tw::Ease::InOutSine)
        .SetLoops(tw::kInfiniteLoops, tw::LoopType::Yoyo);
}

// The timed hide calls this same method with false, so it stops the hand and resets its position
// just as an early hide does.
void GameRunView::ShowDragHint(bool state) {
    if (!dragHint) return;
    tw::KillTweensOf(dragHint->Handle());
    dragHint->SetActive(state);
    if (dragHand) {
        // Killed before the hand is put back at −150, or the old sweep would pull it away again.
        tw::KillTweensOf(dragHand->Handle());
        if (auto* rect = dragHand->GetComponent<platform::RectTransform>()) {
            rect->SetAnchoredPositionX(-150.0f);
            if (state) {
                tw::PropertyTo(
                    dragHand->Handle(), [rect] { return rect->AnchoredPosition().x; },
                    [rect](const float& x) { rect->SetAnchoredPositionX(x); }, 150.0f, 0.7f)
                    .SetEase(tw::Ease::InOutSine)
                    .SetLoops(tw::kInfiniteLoops, tw::LoopType::Yoyo);
            }
        }
    }
    // Hiding stops here; only a show schedules the timed hide.
    if (!state) return;
    // Tied to the hint's node: hiding it early, or a screen disposed meanwhile, takes the call
    // with it.
    tw::DelayedCall(
        kDragHintSeconds, [this] { ShowDragHint(false); }, LifeToken())
        .SetLink(dragHint->Handle());
}

// Counts as shown only while the parents are active too, unlike PauseWindShown, which looks at the
// window's own switch alone.
bool GameRunView::DragHintShown() const { return dragHint && dragHint->ActiveInHierarchy(); }

void GameRunView::SetPauseBtn(bool state) {
    if (pauseBtn) pauseBtn->GetNode()->SetActive(state);
}

void GameRunView::ShowPauseWind(bool state) {
    if (PauseWind) PauseWind->SetActive(state);
}

bool GameRunView::PauseWindShown() const { return PauseWind && PauseWind->ActiveSelf(); }

// True shows the texts, false hides them. Only the Text components are switched, so the nodes stay
// active; the combo's number is a child with its own Text and needs its own call.
void GameRunView::HiedText(bool state) {
    if (combo) {
        if (auto* t = combo->GetComponent<platform::Text>()) t->SetEnabled(state);
    }
    if (scoreMesh) scoreMesh->SetEnabled(state);
    if (doubleHitMesh) doubleHitMesh->SetEnabled(state);
}

void GameRunView::ShowEquipClick(bool state) {
    if (!equipBtn) return;
    equipBtn->SetInteractable(state);
    equipBtn->GetNode()->SetActive(state);
}

void GameRunView::SetBarState(bool state) {
    if (Bar) Bar->GetNode()->SetActive(state);
}

void GameRunView::SetBarEffect(bool state) {
    if (BS_UIEffect_Bar_001) BS_UIEffect_Bar_001->SetActive(state);
}

// Uses scale rather than SetActive, so the hearts keep their colours and a blink goes on while
// they are out of sight.
void GameRunView::SetHealthVisible(bool state) {
    const float s = state ? 1.0f : 0.0f;
    if (health) health->SetLocalScale(s);
    if (hpTrans) hpTrans->SetLocalScale(s);
}

// Returns false and leaves min and max untouched when the screen is not shown or the area has no
// rectangle.
bool GameRunView::StartScreenRect(glm::vec2& min, glm::vec2& max) const {
    if (!start || !IsShown()) return false;
    auto* rect = start->GetComponent<platform::RectTransform>();
    if (!rect) return false;
    const platform::UiRect r = rect->Rect();
    const platform::Camera* camera = platform::UiCameraOf(start);
    // Two opposite corners go from the area's local space to the world and then to pixels. They
    // are sorted afterwards, since a mirrored or turned area could swap them.
    const glm::vec2 a = platform::WorldToScreenPoint(camera, start->TransformPoint(glm::vec3(r.Min(), 0.0f)));
    const glm::vec2 b = platform::WorldToScreenPoint(camera, start->TransformPoint(glm::vec3(r.Max(), 0.0f)));
    min = glm::min(a, b);
    max = glm::max(a, b);
    return true;
}
