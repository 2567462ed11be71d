/*
 * Runs one row of the ore screen, from a locked weapon with a progress bar to one that can be
 * equipped. SetData fills and resets the row, SetSliderValue adds ores and announces a full bar,
 * PlayUnlock reveals the equip button, and SetEquiped marks the weapon in use. Counts and unlocks
 * leave the row as OreViewMes messages. An `equipID` of 0 stands for an empty row throughout, and
 * `granted` tells whether PlayUnlock has run since the last SetData. Button and tween callbacks
 * hold `this`, so the object has to live as long as its node.
 */
#include "economy/OreListItem.h"

#include <algorithm>
#include <string>
#include <utility>

#include "config/EquipList.h"
#include "economy/WeaponTexts.h"
#include "frame/AtlasMgr.h"
#include "frame/MessageCtrl.h"
#include "frame/Messages.h"
#include "music/AudioMgr.h"
#include "music/ShotName.h"
#include "platform/core/Log.h"
#include "platform/tween/Ease.h"
#include "platform/tween/PropertyTweens.h"
#include "platform/tween/Sequence.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/Text.h"

namespace {

constexpr std::string_view kTag = "OreRow";
constexpr glm::vec4 kGold{1.0f, 0.8f, 0.12f, 1.0f};
constexpr glm::vec4 kDescribeInk{0.682f, 0.706f, 0.839f, 1.0f};

// A missing row, child or component all give null, which the code below tests before use.
template <typename T>
T* ComAt(platform::Node* row, std::string_view path) {
    platform::Node* n = row ? row->Find(path) : nullptr;
    return n ? n->GetComponent<T>() : nullptr;
}

void Show(platform::Node* node, bool on) {
    if (node) node->SetActive(on);
}

template <typename T>
void ShowCom(T* com, bool on) {
    if (com) com->GetNode()->SetActive(on);
}

}  // namespace

// The index stays with the object, while the weapon it shows changes with SetData. A missing part
// is logged and the row carries on without it.
OreListItem::OreListItem(platform::Node* trans, int rowIndex) : ItemView(trans), index(rowIndex) {
    icon = ComAt<platform::Image>(trans, "icon");
    lockNode = trans ? trans->Find("lock") : nullptr;
    slider = ComAt<platform::Slider>(trans, "Slider");
    sliderHandle = trans ? trans->Find("Slider/Handle") : nullptr;
    countText = ComAt<platform::Text>(trans, "count");
    describe = ComAt<platform::Text>(trans, "des");
    weaponName = ComAt<platform::Text>(trans, "name");
    equipBtn = ComAt<platform::Button>(trans, "EquipBtn");
    equipText = ComAt<platform::Text>(trans, "EquipBtn/Text");
    newBadge = trans ? trans->Find("new") : nullptr;
    equipedMark = trans ? trans->Find("equiped") : nullptr;
    selectFrame = trans ? trans->Find("select") : nullptr;
    doneMark = trans ? trans->Find("done") : nullptr;
    flashMask = ComAt<platform::Image>(trans, "flash");
    rowBtn = trans ? trans->GetComponent<platform::Button>() : nullptr;
    if (!icon || !slider || !countText)
        platform::Logf(platform::LogLevel::Warning, kTag, "row {} lacks parts", index);

    // The row and its button share one action, so a tap anywhere on a full row equips the weapon;
    // empty or unfinished rows send nothing.
    auto sendEquip = [this] {
        if (equipID != 0 && IsFull()) MessageSend::Send(OreViewMes::EquipedBtn, {equipID});
    };
    if (equipBtn) equipBtn->onClick.AddListener(sendEquip);
    if (rowBtn) rowBtn->onClick.AddListener(sendEquip);
}

bool OreListItem::IsShown() const {
    platform::Node* row = RowNode();
    return row && row->ActiveSelf() && equipID != 0;
}

// The slash belongs to the first colour. For 3 and 10 the player reads "3/10" in two colours.
std::string OreListItem::CountText(int ore, int need) {
    return "<color=#00c6ff>" + std::to_string(ore) + "/</color><color=#385dff>" + std::to_string(need) +
           "</color>";
}

void OreListItem::SetData(const EquipList* equip) {
    platform::Node* row = RowNode();
    if (!row) return;
    // Cleared for an empty row as well, so a reused row does not inherit the last weapon's unlock.
    granted = false;
    if (!equip) {
        equipID = 0;
        iconName.clear();
        oreNum = needNum = 0;
        row->SetActive(false);
        return;
    }
    row->SetActive(true);
    equipID = equip->id;
    iconName = equip->icon;
    // At least 1, because the count is divided by it for the bar: a cost of 0 becomes 1.
    needNum = std::max(equip->cost, 1);
    oreNum = std::clamp(equip->quality, 0, needNum);
    if (icon) {
        icon->sprite = AtlasMgr::Instance()->GetEquipSprite(iconName);
        // A missing icon leaves the frame empty rather than a white square.
        icon->SetAlpha(icon->sprite ? 1.0f : 0.0f);
        if (!icon->sprite) platform::Logf(platform::LogLevel::Warning, kTag, "no icon {}", iconName);
        // Hidden behind the lock until the last free strike reveals it.
        icon->GetNode()->SetActive(false);
    }
    tableName_ = equip->equipName;
    tableDescribe_ = equip->describe;
    // Has to follow the id and both table texts, which SetLanguage reads.
    SetLanguage();
    // A finished row turns its description gold, so the normal colour is put back for the next
    // weapon.
    if (describe) describe->color = kDescribeInk;
    Show(lockNode, true);
    const float value = static_cast<float>(oreNum) / static_cast<float>(needNum);
    if (slider) {
        slider->SetValueWithoutNotify(value);
        ShowCom(slider, value > 0.0f);
    }
    // The handle disappears near the end of the bar: with 10 needed it shows at 9 (0.9) and is
    // gone at 10.
    Show(sliderHandle, value < 0.95f);
    if (countText) {
        countText->text = CountText(oreNum, needNum);
        countText->GetNode()->SetActive(true);
    }
    ShowCom(equipBtn, false);
    Show(newBadge, false);
    Show(equipedMark, false);
    Show(selectFrame, false);
    Show(doneMark, false);
    if (flashMask) flashMask->SetAlpha(0.0f);
}

void OreListItem::SetLanguage() {
    if (equipID == 0) return;
    // The language table's texts; the weapon table's English where it has none.
    const WeaponTexts texts = WeaponTextsOf(equipID);
    if (weaponName) weaponName->text = texts.name.empty() ? tableName_ : texts.name;
    if (describe) describe->text = texts.describe.empty() ? tableDescribe_ : texts.describe;
}

void OreListItem::ShowIcon() {
    if (!IsShown()) return;
    if (icon) icon->GetNode()->SetActive(true);
    // Adding 0 ores moves nothing but refreshes the count, and shows the bar if some ores were
    // there already.
    SetSliderValue(0, index, nullptr);
    Flash();
    AudioMgr::Instance()->PlayOneShot(ShotName::oreget);
}

// The count and its message change at once, and the bar then catches up. A row that is full
// already returns at the top, without calling `done`.
void OreListItem::SetSliderValue(int k, int i, RowDone done) {
    platform::Node* row = RowNode();
    if (!row || needNum <= 0 || oreNum >= needNum) return;
    const float from = static_cast<float>(oreNum) / static_cast<float>(needNum);
    oreNum = std::min(oreNum + k, needNum);
    const float to = static_cast<float>(oreNum) / static_cast<float>(needNum);
    if (to != 0.0f) {
        ShowCom(slider, true);
        AudioMgr::Instance()->PlayOneShot(ShotName::oreSlider);
        Flash();
    }
    if (countText) countText->text = CountText(oreNum, needNum);
    // Stored at once: the player keeps the ores even if the screen goes before the bar fills.
    if (equipID != 0 && oreNum <= needNum) MessageSend::Send(OreViewMes::UpdateOreNum, {equipID, k, needNum});

    // The id is copied so that the message at the end names the weapon the ores went to, even if
    // the row has been refilled meanwhile.
    const int id = equipID;
    auto finish = [this, i, id, to, done = std::move(done)] {
        // A part-filled bar stays visible; a full one gives way to the done mark. The unlock
        // message goes out before `done` runs.
        ShowCom(slider, to > 0.0f && to < 1.0f);
        Show(doneMark, to >= 1.0f);
        if (to >= 1.0f) {
            MessageSend::Send(OreViewMes::GetEquipMsg, {i, id});
            if (describe) describe->color = kGold;
        }
        if (done) done(i);
    };
    // Time grows with the distance, up to 3 seconds. With 10 needed, 2 ores take 2 seconds, and 5
    // ores would take 5 but are held to 3.
    const float seconds = std::min(3.0f, (to - from) * 10.0f);
    // With no distance to cover or no bar, `done` runs before this method returns, so callers must
    // be ready for that.
    if (!slider || seconds <= 0.0f) {
        if (slider) slider->SetValueWithoutNotify(to);
        finish();
        return;
    }
    slider->SetValueWithoutNotify(from);
    platform::Slider* s = slider;
    platform::Node* handle = sliderHandle;
    platform::tween::PropertyTo(
        row->Handle(), [s] { return s->Value(); }, [s](const float& v) { s->SetValueWithoutNotify(v); }, to,
        seconds)
        .SetLink(row->Handle())
        .OnUpdate([s, handle] {
            if (handle) handle->SetActive(s->Value() < 0.95f);
        })
        .OnComplete(finish);
}

// Rises to 0.7 opacity in 0.1 seconds and fades out in 0.25.
void OreListItem::Flash() {
    if (!flashMask) return;
    platform::Image* mask = flashMask;
    platform::Node* node = mask->GetNode();
    mask->SetAlpha(0.0f);
    auto get = [mask] { return mask->Alpha(); };
    auto set = [mask](const float& a) { mask->SetAlpha(a); };
    platform::tween::Sequence::Create()
        .Append(platform::tween::PropertyTo(node->Handle(), get, set, 0.7f, 0.1f))
        .Append(platform::tween::PropertyTo(node->Handle(), get, set, 0.0f, 0.25f))
        .SetLink(node->Handle());
}

void OreListItem::PlayUnlock(std::function<void()> done) {
    platform::Node* row = RowNode();
    if (!row) return;
    // Set before the flash starts, so SetEquiped controls the equip button from this moment.
    granted = true;
    Show(lockNode, false);
    if (icon) icon->GetNode()->SetActive(true);
    // Swaps count and bar for the equip button and the new badge, then calls `done`. It runs after
    // the 0.5 second flash, or immediately when the row has no mask.
    auto reveal = [this, done = std::move(done)] {
        if (countText) countText->GetNode()->SetActive(false);
        ShowCom(slider, false);
        ShowCom(equipBtn, true);
        Show(newBadge, true);
        if (done) done();
    };
    if (!flashMask) {
        reveal();
        return;
    }
    platform::Image* mask = flashMask;
    platform::Node* node = mask->GetNode();
    auto get = [mask] { return mask->Alpha(); };
    auto set = [mask](const float& a) { mask->SetAlpha(a); };
    platform::tween::Sequence::Create()
        .Append(platform::tween::PropertyTo(node->Handle(), get, set, 0.9f, 0.2f))
        .Append(platform::tween::PropertyTo(node->Handle(), get, set, 0.0f, 0.3f))
        .AppendCallback(reveal)
        .SetLink(node->Handle());
}

void OreListItem::SetEquiped(int equipedID) {
    // The test against 0 keeps an empty row from matching when no weapon is equipped and the id
    // passed is 0.
    const bool mine = equipID != 0 && equipID == equipedID;
    Show(equipedMark, mine);
    Show(selectFrame, mine);
    // Before the unlock the button stays hidden as SetData left it, so a weapon still being mined
    // offers no equip button.
    if (granted) ShowCom(equipBtn, !mine);
}
