#pragma once
// The revive offer's controller: a 5 s countdown during which the player revives by a
// rewarded ad or for 300 coins, or declines and goes to the results. Disposed at every
// close, so each death starts afresh.

#include <array>
#include <cstdint>
#include <span>

#include "frame/Messages.h"
#include "ui/DiedView.h"
#include "ui/ViewCtrl.h"

class DiedViewCtrl : public ViewCtrl<DiedViewCtrl> {
  public:
    static constexpr float allTime = 5.0f;
    static constexpr float noThanksTime = 2.0f;
    static constexpr int32_t ReviveCost = 300;

    float waitTime = allTime;  // seconds left
    bool Stop = false;         // countdown frozen
    bool noThanksOpen = false;
    bool firstClose = true;

    // Registers the frame step with the shared per-frame group.
    DiedViewCtrl();

    UIView _UIType() const override { return UIView::DiedView; }
    std::span<const uint16_t> msgIds() const override { return kIds; }
    void ProcessEvent(const MessageBody& message) override;

    void OpenFrom() override;
    // Disposes the screen and retires the controller.
    void CloseFrom() override;
    void SetLanguage() override;

    // One frame of the countdown, `elapsedMs` milliseconds.
    void Tick(float elapsedMs);
    void ContinueAd();
    void NoThanks();
    void GoldBuy();

    DiedView* GetDiedView() const { return ViewAs<DiedView>(); }

  private:
    static constexpr std::array<uint16_t, 3> kIds{MsgId(DiedMes::Continue), MsgId(DiedMes::NoTanks),
                                                  MsgId(DiedMes::GoldBuy)};
    void ToResults();
    void LogRevival();
};
