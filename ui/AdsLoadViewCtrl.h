#pragma once
// The blocking overlay shown while a rewarded ad is fetched. It gives up after closeTime
// seconds ("Failed to load the AD" where the player can read it) unless the ad opens first.
// Every way it closes goes through DisposeFrom, which also lets a frozen revive countdown
// run again, but never while the ad is still on screen.

#include <cstdint>

#include "ui/AdsLoadView.h"
#include "ui/ViewCtrl.h"

class AdsLoadViewCtrl : public ViewCtrl<AdsLoadViewCtrl> {
  public:
    bool ISLoading = false;
    float closeTime = 5.0f;  // seconds before a load that has not shown an ad gives up

    AdsLoadViewCtrl() { UIManager::RegisterView<AdsLoadView>(UIView::AdsLoadView); }

    UIView _UIType() const override { return UIView::AdsLoadView; }
    void ProcessEvent(const MessageBody&) override {}

    // Opens the overlay unless it is already loading, and starts the time-out.
    void OpenFrom() override;
    // The load failed (or timed out): the toast where it can be read, and the overlay goes.
    void LoadFail();
    void DisposeFrom() override;
    // The ad opened: the time-out no longer applies.
    void CancelTimeout() { ++openSerial_; }
    // The revive screen's countdown runs again (it was frozen for the ad request).
    static void ReleaseReviveCountdown();

    AdsLoadView* GetAdsLoadView() const { return dynamic_cast<AdsLoadView*>(GetView()); }

  private:
    // Which open the pending time-out belongs to; bumped to cancel it.
    uint32_t openSerial_ = 0;
};
