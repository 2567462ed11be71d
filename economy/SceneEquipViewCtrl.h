#pragma once
// The pre-run weapon picker, opened from the run screen's weapon button while the run waits
// for the first touch. Owned weapons are equipped at once; locked ones go into the hand as a
// preview and can be bought with coins or unlocked by rewarded ads on the spot. "close"
// starts the run with the equipped weapon; "back" returns to the run screen and its mode
// dialog.

#include <array>
#include <cstdint>

#include "economy/SceneEquipView.h"
#include "frame/Messages.h"
#include "ui/ViewCtrl.h"

class SceneEquipViewCtrl : public ViewCtrl<SceneEquipViewCtrl> {
  public:
    bool FirstOpen = true;    // the carousel is built on the first open
    bool IsOpen = false;      // gates the per-frame centring
    int32_t ChcekIndex = -1;  // table index of the last weapon tapped

    // Registers the per-frame centring in the scheduler's shared group.
    SceneEquipViewCtrl();

    UIView _UIType() const override { return UIView::SceneEquipView; }
    std::span<const uint16_t> msgIds() const override { return kIds; }
    void ProcessEvent(const MessageBody& m) override;

    // Opens the picker with the equipped weapon centred; hides the run screen's guide.
    void OpenFrom() override;
    // Stops the carousel's per-frame update, writes the weapon save, hides.
    void CloseFrom() override;
    void DisposeFrom() override;
    void SetLanguage() override;

    // Re-applies the equipped weapon: marker, selection and hand.
    void RefeshEquipList();

    // The message handlers.
    void CheckOne(int32_t index);
    void SceneEquipItemClick(SceneEquipItem* cell);
    void EquipClick(int32_t index);
    void ADClick(int32_t index);
    // `confirmed`: the player has said yes to a price over a run's worth (PurchaseConfirm).
    void BuyClick(int32_t index, bool confirmed = false);
    void ADRefesh();
    void CloseClick();
    void SceneEquipBackClick();

    SceneEquipView* GetSceneEquipView() const { return ViewAs<SceneEquipView>(); }

  private:
    void Tick();
    // Saved as equipped (when different), "Equiped" shown, in hand, marker on its cell.
    void EquipWeapon(int32_t index);

    static constexpr std::array<uint16_t, 10> kIds = {MsgId(SceneEquipMes::CheckOne),
                                                      MsgId(SceneEquipMes::EquipClick),
                                                      MsgId(SceneEquipMes::ADClick),
                                                      MsgId(SceneEquipMes::BuyClick),
                                                      MsgId(SceneEquipMes::EquipRefesh),
                                                      MsgId(SceneEquipMes::ADRefesh),
                                                      MsgId(SceneEquipMes::BuyRefesh),
                                                      MsgId(SceneEquipMes::CloseClick),
                                                      MsgId(SceneEquipMes::SceneEquipBackClick),
                                                      MsgId(SceneEquipMes::ItemClick)};
};
