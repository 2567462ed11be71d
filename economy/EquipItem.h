#pragma once
// One row of the weapon shop: the weapon's picture, name and description, and the one action
// its state allows (watch ads, buy, equip), the equipped marker, or the ore lock with its
// progress bar.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/ItemView.h"

namespace platform {
class Button;
class Image;
class Node;
class Slider;
class Text;
}  // namespace platform

class EquipItem : public ItemView {
  public:
    // A row's unlock kind: the table's `unlock` column, then the row's current state.
    enum class UnlockType : int32_t {
        AD = 0,             // unlocked after `cost` rewarded ads
        Buy = 1,            // bought once for `cost` coins
        Equip = 2,          // owned
        Fragment = 3,       // mined with `cost` ores
        FragmentEquip = 4,  // never offered in the shop: the row is hidden
        Equiped = 5,        // a state of the pre-run picker only
    };

    // Finds the row's widgets and wires its buttons to the shop's messages.
    explicit EquipItem(platform::Node* trans);

    int32_t realIndex = -1;  // position in the weapon table
    int32_t equipID = 0;
    UnlockType unlockType = UnlockType::AD;
    int32_t cost = 0;

    platform::Node* bg = nullptr;  // the selection button
    platform::Node* Check = nullptr;
    platform::Text* name = nullptr;
    platform::Text* tips = nullptr;
    platform::Node* iconBg = nullptr;
    platform::Image* icon = nullptr;
    platform::Node* Slider = nullptr;
    platform::Text* sliderText = nullptr;
    platform::Node* ADBtn = nullptr;
    platform::Node* adCount = nullptr;  // "ADBtn/Count": ads watched of those needed
    platform::Node* BuyGoldBtn = nullptr;
    platform::Text* gold = nullptr;
    platform::Node* EquipBtn = nullptr;
    platform::Node* Equiped = nullptr;
    platform::Node* Mask = nullptr;
    platform::Node* Unlock = nullptr;
    platform::Node* Lock = nullptr;

    // The shop's rows rest at x = 10.
    float selfPosx() const override { return 10.0f; }

    // Fills the row from a weapon table row: kind, icon, price, name and description.
    void SetData(int32_t index, int32_t id, int32_t unlock, int32_t price, const std::string& iconName,
                 const std::string& equipName, const std::string& describe);
    // Shows what the kind allows; kind 2 also makes it the row's state; kind 4 hides the row.
    void SetButtonState(UnlockType kind);
    // Progress towards `allCost`; when reached the bar hides and the equip button shows.
    void SetSlider(int value, int allCost);
    void HideSlider();
    // The selection frame on or off; off also dims the description.
    void SetCheck(bool on);
    // The equipped marker in place of the equip button, with a pulse when `pulse`.
    void ShowEquiped(bool on, bool pulse);
    // The selection pulse of the frame, icon background, icon and description.
    void PlaySelectAnim();

    bool IsOwned() const { return unlockType == UnlockType::Equip; }
    bool Hidden() const { return unlockType == UnlockType::FragmentEquip; }
    // The progress text shown ("4/10"); empty when the bar is hidden.
    std::string SliderText() const;
};
