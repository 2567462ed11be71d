#pragma once
// The results screen's controller. Opening it settles the run just ended (coins, stars, best
// score and difficulty progress, all for the song the run was credited to), then shows it.
// Left by replay, a suggested song or the back button; disposed each time, so suggestions
// and their selection start afresh.

#include <array>
#include <cstdint>

#include "frame/Messages.h"
#include "ui/AccountListItem.h"
#include "ui/AccountsView.h"
#include "ui/ViewCtrl.h"

class AccountViewCtrl : public ViewCtrl<AccountViewCtrl> {
  public:
    AccountViewCtrl();

    UIView _UIType() const override { return UIView::AccountsView; }
    std::span<const uint16_t> msgIds() const override { return kIds; }
    void ProcessEvent(const MessageBody& message) override;
    void SetLanguage() override;

    // Settles the run and shows the results.
    void OpenFrom() override;
    // Fireworks and banner away, screen destroyed.
    void DisposeFrom() override;
    // Back to the menus; also when the interstitial shown by the back button ends.
    void BackMain();
    // Every row's buttons re-evaluated after a song was bought or unlocked.
    void RefeshList(int32_t songId);
    // Preview feedback for the row of that song.
    void UpdateMask(int32_t songId, float fill);
    void HideMask(int32_t songId);
    void SetAuditionState(int32_t songId, AccountListItem::AuditionState state);
    // Every row back to not playing.
    void StopAudition(int32_t songId);
    glm::vec2 GetRectGoldPos() const;

    AccountsView* GetAccountsView() const { return ViewAs<AccountsView>(); }

  private:
    bool newBest_ = false;      // the run recorded last beat the stored best score
    bool tutorialRun_ = false;  // the run recorded last was the tutorial
    void PalyedSong();
    // Shows the recorded result, once it is on the disk.
    void ShowResult();
    void BackClick();
    void ResetStart();
    void ClickBox();

    static constexpr std::array<uint16_t, 5> kIds{MsgId(MainMes::RefeshGold), MsgId(AccountMes::RewardClick),
                                                  MsgId(AccountMes::ResetStart), MsgId(AccountMes::ClickBox),
                                                  MsgId(AccountMes::ClickBg)};
};
