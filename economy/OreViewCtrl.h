#pragma once
// The ore mine's controller: picks the weapons to mine for, starts the screen's music and
// hammer, and turns the screen's messages into strikes, stored ores, unlocks and equips.
// Opened after every completed run (closing then leads to the results) or from the song
// list after a rewarded ad (closing then returns to the menu).

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "config/EquipList.h"
#include "economy/OreView.h"
#include "frame/Messages.h"
#include "music/BuiltInMusic.h"
#include "ui/ViewCtrl.h"

class PlayerLogic;

class OreViewCtrl : public ViewCtrl<OreViewCtrl> {
  public:
    // The screen was opened from the song list rather than after a run; reset on close.
    static inline bool IsMainView = false;

    // Candidate ore weapons (unlocked with ores, not yet complete), built on the first
    // opening in table order; copies, so the marks made here never reach the table.
    std::vector<EquipList> oreEquipList;
    // The tutorial's candidates (`type` −1), their quality set to 0.
    std::vector<EquipList> guideEquipList;
    bool firstOpen = true;
    PlayerLogic* playerLogic = nullptr;
    BuiltInMusic bgMusic{1};

    OreViewCtrl() { UIManager::RegisterView<OreView>(UIView::OreView); }

    UIView _UIType() const override { return UIView::OreView; }
    std::span<const uint16_t> msgIds() const override { return kIds; }
    void ProcessEvent(const MessageBody& message) override;
    void SetLanguage() override;

    void OpenFrom() override;
    void CloseFrom() override;
    // A new batch of free strikes (the payout of the ore-strikes ad).
    void OnHandleReset();
    void RefreshGoldNum();
    // Grants the weapon of row i and presents it.
    void UnlockEquip(int i, int id);
    // Up to `count` distinct candidate indexes (all of them, in order, when there are few).
    std::vector<int> GetRandomArr(int count) const;

    OreView* GetOreView() const { return ViewAs<OreView>(); }

  private:
    static constexpr std::array<uint16_t, 7> kIds = {
        MsgId(OreViewMes::TapBtn),       MsgId(OreViewMes::CloseBtn),    MsgId(OreViewMes::PlayEffect),
        MsgId(OreViewMes::UpdateOreNum), MsgId(OreViewMes::GetEquipMsg), MsgId(OreViewMes::EquipedBtn),
        MsgId(OreViewMes::AnimationDone)};

    void BuildLists();
    bool IsTutorial() const;
};
