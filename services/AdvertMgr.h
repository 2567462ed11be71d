#pragma once
// The game's one gateway to the ads service: rewarded ads that pay a reward chosen by the
// caller, the interstitial between a run's results and the main menu, and the bottom banner.
//
// The service answers on its own threads. Its events only store flags and states here;
// every payout, screen change and run-state change happens in AllUpdate, the shared-chain
// frame step. Each ad kind keeps a state of its own, so that a banner's event never hides a
// rewarded ad's. On an excluded device the service is never started and nothing is shown.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "frame/Singleton.h"
#include "platform/ads/AdsService.h"
#include "services/ADRewardType.h"
#include "services/AdSignals.h"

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

    // An interstitial asked to show that has not opened by then counts as closed.
    static constexpr float kInterstitialOpenMs = 5000.0f;

    // Starts the service (not on an excluded device) and registers the frame step.
    AdvertMgr();
    ~AdvertMgr();
    AdvertMgr(const AdvertMgr&) = delete;
    AdvertMgr& operator=(const AdvertMgr&) = delete;

    // ---- what screens call ------------------------------------------------------------
    // Opens the loading overlay and asks for a rewarded ad that pays `type` with `number`
    // (the table in ADRewardType.h says what the number is).
    void UserChoseToWatchAd(ADRewardType type, int number);
    // Shows the interstitial if one is loaded; false when none is ready or on an excluded
    // device. With MainWnd the return to the main menu waits until it closes.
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
    // The rewarded ad's state: the one the request flow and the screens go by.
    AdsState stimulate() const { return static_cast<AdsState>(signals_->rewardedState.load()); }
    AdsState interstitialState() const { return static_cast<AdsState>(signals_->interstitialState.load()); }
    AdsState bannerState() const { return static_cast<AdsState>(signals_->bannerState.load()); }
    // 1 while a rewarded ad is loaded and ready; the revive offer draws its ad button by it.
    static int loadState() { return LoadStateFlag().load(); }
    bool bannerSuccess() const { return signals_->bannerSuccess.load(); }
    InterstitialRewardType interstitialRewardType() const { return interstitialRewardType_; }
    bool requestFirst() const { return requestFirst_; }
    // From the moment a rewarded ad is handed to the service to show until it closes or
    // fails to show. The revive countdown stays frozen for all of that time, whatever the
    // loading overlay does.
    bool RewardedAdOnScreen() const { return rewardedOnScreen_; }

    // The shared-chain frame step: payouts and follow-ups of the events seen since the last.
    void AllUpdate(float elapsedMs);

  private:
    void ShowRewarded();
    void RequestInterstitial(bool requestState);
    void RequestBanner();
    void PayReward();
    void StepRewarded();
    void StepInterstitial(float elapsedMs);
    // The unit id of a table row (0 rewarded, 1 banner, 2 interstitial); "" when missing.
    static std::string UnitId(int row);
    static std::atomic<int>& LoadStateFlag();

    bool excluded_ = false;
    ADRewardType aDRewardType_ = ADRewardType::None;
    int idOrCount_ = 0;
    bool rewardedOnScreen_ = false;
    platform::AdHandle rewarded_;
    platform::AdHandle interstitial_;
    platform::AdHandle banner_;
    InterstitialRewardType interstitialRewardType_ = InterstitialRewardType::None;
    bool requestFirst_ = false;
    // WatchInterstitial showed one and it has not opened yet: how long it has been waiting.
    bool interstitialAwaitingOpen_ = false;
    float interstitialWaitMs_ = 0.0f;

    // Written by the service threads; shared so that a late listener still finds them.
    std::shared_ptr<AdSignals> signals_ = std::make_shared<AdSignals>();
};
