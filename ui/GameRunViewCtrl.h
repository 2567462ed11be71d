#pragma once
// The run screen's controller: opens it for every run, keeps its numbers in step with the
// run, and handles pause, continue, end and the start tap.

#include <array>
#include <cstdint>
#include <span>

#include "frame/Messages.h"
#include "ui/GameRunView.h"
#include "ui/ViewCtrl.h"

class GameRunViewCtrl : public ViewCtrl<GameRunViewCtrl> {
  public:
    int32_t nowGold = 0;       // last coin estimate shown
    int32_t endlessState = 0;  // 1 once the first start of an endless chain was logged

    // Registers the view type and the screen's frame step.
    GameRunViewCtrl();

    UIView _UIType() const override { return UIView::GameRunView; }
    std::span<const uint16_t> msgIds() const override { return kIds; }
    void ProcessEvent(const MessageBody& message) override;

    void OpenFrom() override;
    void CloseFrom() override;
    void SetLanguage() override;

    void Reset();
    void HitLogic();
    void RefeshGold();
    void SetStar(int star);
    void SetBar(float value);
    void SetComboValue(int count, bool doing);
    void ShakeSlight();
    void SetMissPos(float x, float y, float z);
    void ShowSuiPing();
    void Shake() {}
    void RefreshHeath(int count);
    void AddHealth(int count);
    void SetHeathValue();
    void SetGuideState(bool state);
    void SetPauseBtn(bool state);
    void Pause();
    void HidePauseWnd();
    void HiedText(bool state);
    void ShowEquipClick(bool state);
    void SetBarState(bool state);
    // The start tap (message 32).
    void GameStart();

    // The coin estimate the run has earned so far.
    static int32_t CoinEstimate();
    GameRunView* GetGameRunView() const { return ViewAs<GameRunView>(); }

  private:
    static constexpr std::array<uint16_t, 5> kIds{
        MsgId(RunningMes::PauseClick), MsgId(RunningMes::ContinueClick), MsgId(RunningMes::ENDClick),
        MsgId(RunningMes::SceneEquip), MsgId(RunningMes::GameStart)};
    void EndClick();
};
