#pragma once
// The weapon shop: every weapon of the weapon table with the one action its state allows
// (equip when owned, buy with coins, watch rewarded ads, or mine with ores), the selected
// weapon's quality as the title, and its 3-D preview on the stand. Owning and equipping are
// kept in the weapon save. Messages are ignored while the shop is not open.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "config/EquipList.h"
#include "economy/EquipView.h"
#include "frame/Messages.h"
#include "ui/ViewCtrl.h"

class EquipViewCtrl : public ViewCtrl<EquipViewCtrl> {
  public:
    bool firstOpen = true;  // the rows are built on the first open
    bool Opening = false;   // true while the shop is open
    int32_t NowItemIndex = -1;

    EquipViewCtrl() { UIManager::RegisterView<EquipView>(UIView::EquipView); }

    UIView _UIType() const override { return UIView::EquipView; }
    std::span<const uint16_t> msgIds() const override { return kIds; }
    void ProcessEvent(const MessageBody& m) override;

    void OpenFrom() override;
    // Stops listening to the rows and writes the weapon and scene saves.
    void CloseFrom() override;
    void SetLanguage() override;

    // Selects the equipped weapon's row and shows its preview.
    void RefreshEquip();
    // Equips a weapon: saved, marker moved to its row, row selected.
    void ChangeInstallClick(int32_t equipID);

    void ItemClick(int32_t index);
    void ADClick(int32_t id);
    void InstallClick(int32_t index);
    // `confirmed`: the player has said yes to a price over a run's worth (PurchaseConfirm).
    void BuyClick(int32_t id, bool confirmed = false);
    void ADRefesh(int32_t id);

    // After a dialog that hid the stand closes: the stand weapon comes back only while the shop
    // is open, since over the song rows it would cover them.
    static void RestoreStand();

    // The weapon table's `name` / `showName` of a weapon; empty when unknown.
    static std::string GetEquipNameByID(int32_t id);
    static std::string GetShowEquipNameByID(int32_t id);
    // The weapon table's row of a weapon (first match).
    static std::optional<EquipList> GetEquipByID(int32_t id);
    // The legendary table's `fullName`; empty when unknown.
    static std::string GetFragNameByID(int32_t id);
    static bool IsEquiped(int32_t id);
    // Owned: the save has a record for it with isGet = 1.
    static bool HasEquipByID(int32_t id);

    EquipView* GetEquipView() const { return ViewAs<EquipView>(); }

  private:
    // Row states and progress from the save.
    void RefreshFromSave();
    void ShowPreview(int32_t id);
    int32_t IndexOfID(int32_t id) const;
    // The weapon becomes owned and equipped; its row shows it.
    void Acquire(int32_t index);

    static constexpr std::array<uint16_t, 8> kIds = {
        static_cast<uint16_t>(EquipMes::ItemClick),    static_cast<uint16_t>(EquipMes::ADClick),
        static_cast<uint16_t>(EquipMes::InstallClick), static_cast<uint16_t>(EquipMes::BuyClick),
        static_cast<uint16_t>(EquipMes::ADRefesh),     static_cast<uint16_t>(EquipMes::EquipClick),
        static_cast<uint16_t>(EquipMes::SceneClick),   static_cast<uint16_t>(EquipMes::FragmentClick)};
};
