#pragma once
// The weapon shop: the weapon list ("Scroll View/Viewport/Content", one row per weapon table
// row), the title for the selected weapon's quality ("titleBG" with "leftImage" and
// "titleText"), the tab bar ("Switch" with "Equip", "Scene" and "Fragment", and the ore button
// "Switch/TopTitle/OreBtn"), and the stand point of the 3-D preview ("ShowEquip").
//
// Only the weapon tab is offered: the scene tab's button is hidden (scenes do not change a run)
// and the fragment tab's button is shrunk to nothing when the shop is made.

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>

#include "config/LanguageID.h"
#include "economy/EquipItem.h"
#include "ui/ListView.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

class EquipView : public ListView {
  public:
    int32_t lastItemIndex = -1;   // selected row
    int32_t lastEquipIndex = -1;  // row showing the equipped marker
    glm::vec3 ShowEquipPos{0.0f};

    platform::Node* titleBG = nullptr;
    platform::Image* titleBGImage = nullptr;
    platform::Image* leftImage = nullptr;
    platform::Text* titleText = nullptr;
    platform::Node* Switch = nullptr;
    platform::Button* EquipBtn = nullptr;
    platform::Button* SceneBtn = nullptr;
    platform::Button* FragmentBtn = nullptr;
    platform::Node* OreBtn = nullptr;
    platform::Node* SceneViewport = nullptr;
    platform::Node* FragmentViewport = nullptr;
    platform::Node* SceneImage = nullptr;

    std::string _path() const override { return "Prefabs/UI/EquipUI/EquipView"; }
    platform::Node* _root() const override;
    UIView _UIType() const override { return UIView::EquipView; }
    void InitCommponent() override;

    // Rows by table order; null outside the list.
    EquipItem* Item(int32_t index) const;
    // One row per weapon table row from the row template, under the list content.
    void CreateItems();
    // The title for a weapon quality (1 to 4); other values give an empty title.
    void SetTitle(int32_t quality);
    // Moves the equipped marker to `index`.
    void EquipWeapon(int32_t index);
    // Selection frame to `index`, the previous one off; false when it was already selected.
    bool SelectItem(int32_t index);
    // The title's pulse after a selection.
    void PlayTitleAnim();
    // The weapon tab: list and title back in place, the other tab areas parked away; after the
    // first showing the rows slide in again.
    void EquipClick();
    // The tab labels and each row's button texts in the current language.
    void SetLanguage();

  private:
    bool firstTabShown_ = true;
    glm::vec3 listPos_{0.0f}, titlePos_{0.0f};
};

// The sprite-name suffix and the title text of a weapon quality; both empty outside 1..4.
struct QualityLook {
    std::string suffix;
    std::optional<LanguageID> title;
};
QualityLook QualityLookOf(int32_t quality);
