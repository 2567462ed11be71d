#pragma once
// The pre-run weapon picker: an endless horizontal carousel of every weapon ("EquipList" with
// "Viewport/Content", one cell per weapon table row), the equipped marker ("EquipList/equip")
// and the selection frame ("EquipList/check") riding on cells, and below it the centred
// weapon's name, description, ad progress and its one action ("ADBtn", "BuyGoldBtn",
// "EquipBtn" or the "Equiped" marker). "close" starts the run, "back" returns to the run
// screen.
//
// The content wraps by moving a single cell from one end to the other, so its x stays
// within three cell widths; when a glide stops, the cell nearest the middle is centred.

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

#include "economy/EquipItem.h"
#include "economy/SceneEquipItem.h"
#include "ui/ListView.h"

namespace platform {
class Button;
class ScrollRect;
class Text;
}  // namespace platform

class SceneEquipView : public ListView {
  public:
    static constexpr float ItemWidth = 194.0f;  // one carousel cell
    static constexpr float CentreStep = 0.2f;   // share of the way to the target per frame
    static constexpr float CentreDone = 5.0f;   // closer than this snaps to the target
    static constexpr float CheckedScale = 1.2f;

    int32_t allItemCount = 0;
    platform::ScrollRect* scrollRect = nullptr;
    platform::Node* equip = nullptr;  // the equipped marker
    platform::Node* check = nullptr;  // the selection frame
    platform::Text* name = nullptr;
    platform::Text* describe = nullptr;
    platform::Text* progress = nullptr;
    platform::Node* equiped = nullptr;
    platform::Node* buyBtn = nullptr;
    platform::Text* costText = nullptr;
    platform::Node* equipBtn = nullptr;
    platform::Node* aDBtn = nullptr;

    glm::vec2 backPos{0.0f};  // where the content is being centred to
    bool Back = false;        // a centring move is under way
    SceneEquipItem* BeChecked = nullptr;
    SceneEquipItem* NewChecked = nullptr;
    int32_t lastMiddleIndex = -1;

    std::string _path() const override { return "Prefabs/UI/GameRun/SceneEquipView"; }
    platform::Node* _root() const override;
    UIView _UIType() const override { return UIView::SceneEquipView; }
    void InitCommponent() override;

    // Cells by table index; null outside the list.
    SceneEquipItem* Item(int32_t index) const;
    // One cell per weapon table row, in table order, from "Prefabs/UI/GameRun/Item".
    void CreateItems();
    // Only the widget the unlock kind allows; Fragment and FragmentEquip show none.
    void SetButtonState(EquipItem::UnlockType kind);
    // Name and description of a weapon; unknown ids show empty texts.
    void SetName(int32_t id);
    // "p/need" in the progress text, shown.
    void SetProgress(int32_t p, int32_t need);
    void HideProgress();
    void SetCost(int32_t cost);
    // The equipped marker (or selection frame) onto a cell.
    void SetEquipMarker(SceneEquipItem* cell);
    void SetCheckFrame(SceneEquipItem* cell);
    // The buttons' texts in the current language.
    void ApplyLanguage();

    // Starts centring a cell: the target content position puts it in the viewport's middle.
    void ToMiddle(SceneEquipItem* cell);
    // The carousel's per-frame scroll update on or off.
    void SetScrollUpdate(bool on);
    // One frame of centring (a no-op unless Back).
    void UpdateCentring();
    // The endless wrap for content x (called on every content move).
    void WrapContent();
    // The glide stopped: the first cell in table order within half a cell of the middle is
    // centred; none leaves the carousel where it stopped.
    void SnapToMiddle();

    // The content's x; 0 without a carousel.
    float ContentX() const;
    void SetContentPos(glm::vec2 p);
    // The cell's x in the picker's own rectangle (0 = middle).
    float CellMiddleOffset(const SceneEquipItem* cell) const;

  private:
    bool scrollUpdate_ = false;
    bool wrapping_ = false;  // the wrap's own content move is not wrapped again
};
