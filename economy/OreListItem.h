#pragma once
// One weapon row of the ore screen: the weapon's icon behind a lock, its ore slider and
// count, its description, and once granted its equip button, "new" badge and equipped mark.

#include <functional>
#include <string>

#include "ui/ItemView.h"

namespace platform {
class Button;
class Image;
class Node;
class Slider;
class Text;
}  // namespace platform
struct EquipList;

class OreListItem : public ItemView {
  public:
    // The row is done with this scatter: (row index).
    using RowDone = std::function<void(int)>;

    int equipID = 0;  // 0: the row shows no weapon
    std::string iconName;
    std::string tableName_;  // the weapon table's English, where the language table has none
    std::string tableDescribe_;
    int oreNum = 0;   // ore count shown
    int needNum = 0;  // the weapon's `cost`
    int index = 0;    // the row's place in the list

    platform::Image* icon = nullptr;
    platform::Node* lockNode = nullptr;
    platform::Slider* slider = nullptr;
    platform::Node* sliderHandle = nullptr;
    platform::Text* countText = nullptr;
    platform::Text* weaponName = nullptr;  // "name"
    platform::Text* describe = nullptr;
    platform::Button* equipBtn = nullptr;
    platform::Text* equipText = nullptr;  // "Equip"
    platform::Node* newBadge = nullptr;
    platform::Node* equipedMark = nullptr;
    platform::Node* selectFrame = nullptr;
    platform::Node* doneMark = nullptr;
    platform::Image* flashMask = nullptr;
    platform::Button* rowBtn = nullptr;  // a tap on the whole row

    OreListItem(platform::Node* trans, int rowIndex);

    // Shows `equip` (its `quality` holds the current ore count); null hides the row.
    void SetData(const EquipList* equip);
    // The weapon's name and description again, in the language in use.
    void SetLanguage();
    // The last free strike: the icon shows, the slider is set to the count (a fill by 0).
    void ShowIcon();
    // Fills the row by `k` ores; `done` is told when the slider animation ends.
    void SetSliderValue(int k, int i, RowDone done);
    // The weapon was granted: lock off, flash, then the equip button and "new" badge.
    void PlayUnlock(std::function<void()> done);
    // The equipped mark and the selection frame follow the equipped weapon.
    void SetEquiped(int equipedID);
    // A short white flash over the row.
    void Flash();
    // Count text "<ore>/<need>" in the row's two colours.
    static std::string CountText(int ore, int need);

    bool IsShown() const;
    bool IsFull() const { return needNum > 0 && oreNum >= needNum; }
    bool granted = false;  // the unlock animation has played
};
