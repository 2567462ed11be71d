#pragma once
// The game's one gateway to the ads service: rewarded ads that pay a reward chosen by the
// caller, the interstitial between a run's results and the main menu, and the bottom banner.
//
// The service reports on its own threads. Its events only store flags here; every payout,
// screen change and run-state change happens in AllUpdate, the shared-chain frame step.
// Each ad kind keeps a state of its own, so a banner event never hides a rewarded ad's.

#include <atomic>
#include <cstdint>
#include <string>

#include "frame/Singleton.h"
#include "platform/ads/AdsService.h"
#include "services/ADRewardType.h"

class AdvertMgr : public Utils::Singleton<AdvertMgr> {
  public:
    enum class AdsState : int32_t {
        None = 0,
        IsLoading = 1,
        Fail = 2,
        Success = 3,
        IsShown = 4,
        Close = 5,
        GetReward = 6,
    };

    // Registers the frame step; the service itself starts in InitAdvert (never on an
    // excluded device).
    AdvertMgr();
    ~AdvertMgr();
    AdvertMgr(const AdvertMgr&) = delete;
    AdvertMgr& operator=(const AdvertMgr&) = delete;

    // ---- what screens call ------------------------------------------------------------
    // Opens the loading overlay and asks for a rewarded ad that pays `type` with `number`.
    void UserChoseToWatchAd(ADRewardType type, int number);
    // Shows the interstitial if one is loaded; false when none is ready (or on an excluded
    // device). With MainWnd the return to the main menu waits for it to close.
    bool WatchInterstitial(InterstitialRewardType type);
    // Asks for an interstitial unless one is loaded already.
    void PrelodInterstitial();
    // Makes and loads a fresh rewarded ad (boot, and after every close).
    void InitAdvert(bool isFirstLoad);
    void WatchBanner();
    void HideBanner();

    // ---- readers ----------------------------------------------------------------------
    ADRewardType aDRewardType() const { return aDRewardType_; }
    int idOrCount() const { return idOrCount_; }
    // The rewarded ad's state (the one screens ask about).
    AdsState stimulate() const { return rewardedState_.load(); }
    AdsState interstitialState() const { return interstitialState_.load(); }
    AdsState bannerState() const { return bannerState_.load(); }
    // 1 while a rewarded ad is loaded and ready; the revive offer draws its ad button by it.
    static int loadState() { return loadState_.load(); }
    bool bannerSuccess() const { return bannerSuccess_.load(); }
    // True from the rewarded ad's opening until its close: the revive countdown stays
    // frozen for all of that time, whatever the loading overlay does.
    bool RewardedAdOnScreen() const { return rewardedOnScreen_; }
    // True while a rewarded request is pending (overlay up or ad playing, not yet paid).
    bool RewardPending() const { return aDRewardType_ != ADRewardType::None; }

    // The shared-chain frame step: payouts and follow-ups of the events seen since.
    void AllUpdate(float elapsedMs);

  private:
    struct Impl;
    Impl* impl_ = nullptr;  // owned; see AdvertMgr.cpp

    ADRewardType aDRewardType_ = ADRewardType::None;
    int idOrCount_ = 0;
    bool rewardedOnScreen_ = false;
    std::atomic<AdsState> rewardedState_{AdsState::None};
    std::atomic<AdsState> interstitialState_{AdsState::None};
    std::atomic<AdsState> bannerState_{AdsState::None};
    std::atomic<bool> bannerSuccess_{false};
    inline static std::atomic<int> loadState_{0};
};
