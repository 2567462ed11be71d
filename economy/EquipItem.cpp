/*
 * Ties one weapon shop row to its widgets, turns its clicks into messages and shows the buttons
 * that fit its unlock state. The constructor finds and wires the widgets, then SetData stores the
 * table values and hands over to SetButtonState, which starts an ore row's bar through SetSlider.
 * Later progress, selection and equipping change the same widgets through SetSlider, SetCheck and
 * ShowEquiped. Widgets may be missing: their pointers stay null and the methods skip them.
 */
#include "economy/EquipItem.h"

#include <any>

#include "frame/AtlasMgr.h"
#include "frame/MessageCtrl.h"
#include "frame/Messages.h"
#include "music/AudioMgr.h"
#include "music/ShotName.h"
#include "platform/core/Log.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/Text.h"

namespace {

constexpr std::string_view kTag = "EquipItem";
// The description of a row that is not selected: white, alpha 76/255.
constexpr glm::vec4 kDimmedTips{1.0f, 1.0f, 1.0f, 76.0f / 255.0f};
// The description of the selected row.
constexpr glm::vec4 kSelectedTips{255.0f / 255.0f, 206.0f / 255.0f, 32.0f / 255.0f, 1.0f};

// Logs a missing child by its path and returns null; a null row gives null without a log entry.
platform::Node* Child(platform::Node* row, std::string_view path) {
    platform::Node* n = row ? row->Find(path) : nullptr;
    if (!n && row) platform::Logf(platform::LogLevel::Warning, kTag, "row has no {}", path);
    return n;
}

template <typename T>
T* ChildCom(platform::Node* row, std::string_view path) {
    platform::Node* n = Child(row, path);
    return n ? n->GetComponent<T>() : nullptr;
}

void Show(platform::Node* n, bool on) {
    if (n) n->SetActive(on);
}

// Sends `msgId` with `arg` when the button on `n` is clicked.
void Wire(platform::Node* n, uint16_t msgId, std::function<int32_t()> arg, bool coinSound = false) {
    auto* button = n ? n->GetComponent<platform::Button>() : nullptr;
    if (!button) return;
    // The argument is a function because the buttons are wired in the constructor, before SetData
    // has filled realIndex and equipID; it is called at each click and so reads the current value.
    button->onClick.AddListener([msgId, arg = std::move(arg), coinSound] {
        if (coinSound) AudioMgr::Instance()->PlayOneShot(ShotName::Gold);
        // std::any gives a value back only as the exact type stored, hence the cast to int.
        MessageSend::Send(msgId, {std::any(static_cast<int>(arg()))});
    });
}

// From `from` to `peak` in `up` seconds, then to 1 in `down`; tied to the node.
void Pulse(platform::Node* n, float from, float peak, float up, float down) {
    if (!n) return;
    namespace tw = platform::tween;
    // A pulse still running would fight the new one over the scale. With 1.1, 0.9, 0.2, 0.1 the
    // node starts at 1.1, shrinks to 0.9 in 0.2 s and returns to 1 in 0.1 s, so the peak may lie
    // below the start.
    tw::KillTweensOf(n);
    n->SetLocalScale(from);
    tw::Sequence::Create()
        .Append(tw::ScaleTo(n, peak, up).SetLink(n->Handle()))
        .Append(tw::ScaleTo(n, 1.0f, down).SetLink(n->Handle()))
        .SetLink(n->Handle());
}

}  // namespace

EquipItem::EquipItem(platform::Node* trans) : ItemView(trans) {
    bg = Child(trans, "bg");
    Check = Child(trans, "Check");
    name = ChildCom<platform::Text>(trans, "name");
    tips = ChildCom<platform::Text>(trans, "tips");
    iconBg = Child(trans, "iconBg");
    icon = ChildCom<platform::Image>(trans, "iconBg/icon");
    Slider = Child(trans, "Slider");
    sliderText = ChildCom<platform::Text>(trans, "Slider/Text");
    ADBtn = Child(trans, "ADBtn");
    // Looked up directly, so a row without a count logs no warning.
    adCount = trans ? trans->Find("ADBtn/Count") : nullptr;
    BuyGoldBtn = Child(trans, "BuyGoldBtn");
    gold = ChildCom<platform::Text>(trans, "BuyGoldBtn/gold");
    EquipBtn = Child(trans, "EquipBtn");
    Equiped = Child(trans, "Equiped");
    Mask = Child(trans, "Mask");
    Unlock = Child(trans, "Unlock");
    Lock = Child(trans, "Lock");

    // The listeners hold this, so the item must stay at its address while its buttons can be
    // clicked. Selecting and equipping send the table position, whereas ads and buying send the
    // weapon id; a receiver must not mix the two.
    Wire(bg, static_cast<uint16_t>(EquipMes::ItemClick), [this] { return realIndex; });
    Wire(ADBtn, static_cast<uint16_t>(EquipMes::ADClick), [this] { return equipID; });
    Wire(EquipBtn, static_cast<uint16_t>(EquipMes::InstallClick), [this] { return realIndex; });
    Wire(
        BuyGoldBtn, static_cast<uint16_t>(EquipMes::BuyClick), [this] { return equipID; }, true);
    SetCheck(false);
}

void EquipItem::SetData(int32_t index, int32_t id, int32_t unlock, int32_t price, const std::string& iconName,
                        const std::string& equipName, const std::string& describe) {
    realIndex = index;
    equipID = id;
    // Cost and kind have to be stored before SetButtonState runs, because an ore row's bar is set
    // from both.
    cost = price;
    unlockType = static_cast<UnlockType>(unlock);
    if (icon) {
        icon->sprite = AtlasMgr::Instance()->GetEquipSprite(iconName);
        if (!icon->sprite)
            platform::Logf(platform::LogLevel::Warning, kTag, "weapon {}: no icon {}", id, iconName);
        else
            icon->SetNativeSize();
    }
    if (gold) gold->text = std::to_string(price);
    if (name) name->text = equipName;
    if (tips) tips->text = describe;
    SetButtonState(unlockType);
}

void EquipItem::SetButtonState(UnlockType kind) {
    const bool fragment = kind == UnlockType::Fragment;
    switch (kind) {
        case UnlockType::AD:
        case UnlockType::Buy:
        case UnlockType::Equip:
            // Just one of the three buttons is shown for these kinds.
            Show(ADBtn, kind == UnlockType::AD);
            Show(BuyGoldBtn, kind == UnlockType::Buy);
            Show(EquipBtn, kind == UnlockType::Equip);
            Show(Equiped, false);
            // Equip is the one kind recorded here, and IsOwned depends on it; passing another kind
            // changes the widgets but not unlockType.
            if (kind == UnlockType::Equip) unlockType = UnlockType::Equip;
            break;
        case UnlockType::Fragment:
            Show(ADBtn, false);
            Show(BuyGoldBtn, false);
            Show(EquipBtn, false);
            Show(Equiped, false);
            // An ore row starts at no progress, for example "0/10" for a cost of 10; the caller
            // supplies real progress later through SetSlider.
            SetSlider(0, cost);
            break;
        case UnlockType::FragmentEquip:
            if (platform::Node* row = RowNode()) row->SetActive(false);
            return;
        default:
            // A value outside the handled kinds leaves the widgets untouched.
            return;
    }
    Show(Unlock, fragment);
    Show(Mask, fragment);
    Show(Lock, fragment);
    // The bar belongs to the ore kind only.
    if (!fragment) Show(Slider, false);
}

void EquipItem::SetSlider(int value, int allCost) {
    // Reaching the goal, such as 10 of 10, swaps the lock or ad button for the equip button.
    // unlockType is not changed here; recording ownership takes SetButtonState with Equip.
    if (value >= allCost) {
        HideSlider();
        Show(ADBtn, false);
        Show(EquipBtn, true);
        Show(Unlock, false);
        Show(Mask, false);
        Show(Lock, false);
        return;
    }
    const std::string label = std::to_string(value) + "/" + std::to_string(allCost);
    if (auto* count = adCount ? adCount->GetComponent<platform::Text>() : nullptr) count->text = label;
    if (sliderText) sliderText->text = label;
    if (auto* bar = Slider ? Slider->GetComponent<platform::Slider>() : nullptr) {
        // For 4 of 10 the bar stands at 0.4. It is set without notifying, so change listeners do
        // not take it for user input. The test for zero avoids a division by zero, which a
        // negative value could otherwise reach.
        bar->SetValueWithoutNotify(allCost > 0 ? static_cast<float>(value) / static_cast<float>(allCost)
                                               : 0.0f);
    }
    // Ad and coin rows keep their bar hidden; the ad count rides on the ad button.
    Show(Slider, unlockType != UnlockType::AD && unlockType != UnlockType::Buy);
}

void EquipItem::HideSlider() {
    Show(Slider, false);
    if (sliderText) sliderText->text.clear();
    // The ad count shares the bar's progress text, so it is cleared as well.
    if (auto* count = adCount ? adCount->GetComponent<platform::Text>() : nullptr) count->text.clear();
}

void EquipItem::SetCheck(bool on) {
    Show(Check, on);
    // Switching on leaves the colour alone; the highlight colour comes from PlaySelectAnim and
    // lasts until the row is unchecked.
    if (!on && tips) tips->color = kDimmedTips;
}

void EquipItem::ShowEquiped(bool on, bool pulse) {
    // Taking the marker off brings the equip button back only on an owned row, so a locked row
    // does not gain one.
    Show(EquipBtn, !on && IsOwned());
    Show(Equiped, on);
    if (on && pulse) Pulse(Equiped, 1.1f, 0.9f, 0.2f, 0.1f);
}

void EquipItem::PlaySelectAnim() {
    Pulse(Check, 0.8f, 1.1f, 0.1f, 0.05f);
    Pulse(iconBg, 1.1f, 0.9f, 0.1f, 0.05f);
    // The picture overshoots more than its background: 0.8 to 1.3 in 0.1 s, then back to 1 in 0.2
    // s.
    Pulse(icon ? icon->GetNode() : nullptr, 0.8f, 1.3f, 0.1f, 0.2f);
    if (tips) tips->color = kSelectedTips;
}

std::string EquipItem::SliderText() const {
    if (!Slider || !Slider->ActiveSelf() || !sliderText) return {};
    return sliderText->text;
}
