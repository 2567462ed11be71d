/*
 * Runs rewarded, interstitial and banner ads across two threads: ad events leave flags and states
 * in a shared AdSignals object, and AllUpdate takes the flags on the frame step with
 * exchange(false), so that one event is acted on once. A rewarded request goes from
 * UserChoseToWatchAd, by way of the overlay, to ShowRewarded, and the earned event later leads to
 * PayReward. aDRewardType_ and idOrCount_ carry that request across the frames between. A closed
 * rewarded ad is replaced at once, while a new interstitial is loaded only when PrelodInterstitial
 * is called. Within a step the reward must be paid before the close is handled.
 */
#include "services/AdvertMgr.h"

#include <string_view>

#include "config/ADSID.h"
#include "frame/AppSet.h"
#include "frame/CommonComs.h"
#include "frame/MainScript.h"
#include "frame/TimeMgr.h"
#include "platform/core/Log.h"
#include "save/LogEventDataCtrl.h"
#include "services/AdRewardPayout.h"
#include "services/AnalyticsMgr.h"
#include "services/AnalyticsNames.h"
#include "ui/AccountViewCtrl.h"
#include "ui/AdsLoadViewCtrl.h"

namespace {

constexpr std::string_view kTag = "AdvertMgr";
using AdsState = AdvertMgr::AdsState;

// The ad network's published test units, used when the start scene asks for test ads.
constexpr std::string_view kTestUnits[3] = {
    "ca-app-pub-3940256099942544/5224354917",  // rewarded
    "ca-app-pub-3940256099942544/6300978111",  // banner
    "ca-app-pub-3940256099942544/1033173712",  // interstitial
};

// The atomics in AdSignals hold plain int32_t, so the enum is converted here and cast back in the
// readers.
void Store(std::atomic<int32_t>& state, AdsState value) { state.store(static_cast<int32_t>(value)); }

// Cleans a table cell, including the '\r' that a Windows line end leaves at its end: " abc\r"
// gives "abc", and a cell of blanks gives an empty view. The result points into the caller's text,
// so UnitId copies it into a string before returning.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The loading overlay, only when it exists and waits (reading it must not make one).
AdsLoadViewCtrl* WaitingOverlay() {
    if (!AdsLoadViewCtrl::HasInstance()) return nullptr;
    AdsLoadViewCtrl* overlay = AdsLoadViewCtrl::Instance();
    return overlay->ISLoading ? overlay : nullptr;
}

// A reward type without a scenario sends no event at all, rather than one with an empty parameter.
void LogAdEvent(std::string_view event, ADRewardType type) {
    const std::string_view scenario = ScenarioOf(type);
    if (scenario.empty()) return;
    AnalyticsMgr::Instance()->LoginEvent(event, AnalyticsParamName::Scenario, scenario);
}

}  // namespace

// A static inside the function, so that loadState() works without a manager and a listener can
// still write it after the manager has been replaced. All managers share this one value.
std::atomic<int>& AdvertMgr::LoadStateFlag() {
    static std::atomic<int> flag{0};
    return flag;
}

// The exclusion is copied once, so a later change of the AppSet value does not reach this manager.
// The frame step is registered on an excluded device too; no ad is created there, so no listener
// ever sets a flag for it.
AdvertMgr::AdvertMgr() : excluded_(AppSet::IsExcludedDevice) {
    if (excluded_) {
        platform::LogInfo(kTag, "excluded device: the ads service is never started");
    } else if (!platform::Ads().IsInitialized()) {
        // Guarded because the service belongs to the process and a second manager would find it
        // already running.
        platform::Ads().Initialize();
    }
    // The scheduler keeps the step for the process; a retired manager's step returns at once.
    if (auto* time = Utils::Time::TimeMgr::Instance()) {
        time->AddEvent(Utils::Time::TimeState::Share, [this](int32_t, float ms) { AllUpdate(ms); });
    }
}

// Only at process exit (a replaced manager is retired, not freed); the service may be gone by
// then, and the listeners keep their own reference to the signals.
AdvertMgr::~AdvertMgr() = default;

// `row` must be 0, 1 or 2: it indexes kTestUnits directly, and the order of that array has to
// match the table rows. The result is empty when the row is missing or its cell is blank; the
// callers log that and still create the ad.
std::string AdvertMgr::UnitId(int row) {
    if (CommonComs::MainScript && CommonComs::MainScript->AdvertTest) return std::string(kTestUnits[row]);
    const ADSID* unit = ADSMgr::Instance()->GetSingleData(row);
    if (!unit) return {};
    return std::string(Trim(unit->adsid));
}

// ---------------------------------------------------------------- rewarded

void AdvertMgr::InitAdvert(bool isFirstLoad) {
    // Leaving here keeps rewarded_ empty on an excluded device, which the later checks of the
    // handle rely on.
    if (excluded_) return;
    platform::AdsService& ads = platform::Ads();
    if (rewarded_) ads.Destroy(rewarded_);
    // Cleared before the new ad exists, so that the revive offer does not draw its button for the
    // ad just destroyed.
    LoadStateFlag().store(0);
    const std::string unit = UnitId(0);
    if (unit.empty()) platform::LogError(kTag, "the rewarded ad unit (csv/ADSID row 0) is empty");
    // A local copy for the lambda to capture. Naming signals_ inside the lambda would capture
    // `this` instead, and the listener would then depend on the manager's lifetime.
    std::shared_ptr<AdSignals> signals = signals_;
    // Service thread: only flags and states.
    rewarded_ =
        ads.Create(platform::AdKind::Rewarded, unit, [signals](platform::AdEvent event, const std::string&) {
            switch (event) {
                case platform::AdEvent::Loaded:
                    Store(signals->rewardedState, AdsState::Success);
                    LoadStateFlag().store(1);
                    signals->rewardedLoaded.store(true);
                    break;
                case platform::AdEvent::FailedToLoad:
                    Store(signals->rewardedState, AdsState::Fail);
                    LoadStateFlag().store(0);
                    // The listener does not destroy the ad itself. It asks for that with this
                    // flag, and StepRewarded destroys it and empties the handle on the frame step.
                    signals->rewardedDrop.store(true);
                    break;
                case platform::AdEvent::Opening:
                    Store(signals->rewardedState, AdsState::IsShown);
                    signals->rewardedOpened.store(true);
                    break;
                case platform::AdEvent::FailedToShow:
                    // Seen by the step as a failure, so that the overlay reports it and closes.
                    Store(signals->rewardedState, AdsState::Fail);
                    LoadStateFlag().store(0);
                    signals->rewardedDrop.store(true);
                    break;
                case platform::AdEvent::EarnedReward:
                    Store(signals->rewardedState, AdsState::GetReward);
                    // Kept apart from rewardedState, because a Closed event may overwrite
                    // GetReward there before the next frame. The flag survives that, so the payout
                    // is not lost.
                    signals->GetReward.store(true);
                    break;
                case platform::AdEvent::Closed:
                    Store(signals->rewardedState, AdsState::Close);
                    signals->rewardedClosed.store(true);
                    break;
                case platform::AdEvent::LeftApplication:
                    break;
            }
        });
    // Stored before Load: afterwards, a quick Loaded or FailedToLoad from the service thread could
    // be overwritten by IsLoading, and later requests would wait for an answer that had already
    // come.
    Store(signals_->rewardedState, AdsState::IsLoading);
    platform::Logf(platform::LogLevel::Info, kTag, "rewarded ad requested{}", isFirstLoad ? " (first)" : "");
    ads.Load(rewarded_);
}

// The overlay is opened first because StepRewarded shows a freshly loaded ad only while the
// overlay waits. Three cases follow: a loaded ad is shown now; one that is loading or on screen is
// left alone, and the load is picked up by StepRewarded; in any other state, such as None after a
// failure, a new ad is requested.
void AdvertMgr::UserChoseToWatchAd(ADRewardType type, int number) {
    AdsLoadViewCtrl::Instance()->OpenFrom();
    // A newer request replaces the pending one: the reward paid is the one stored when the earned
    // event is handled, not the one the ad was loaded for.
    aDRewardType_ = type;
    idOrCount_ = number;
    LogAdEvent(AnalyticsEvent::Reward_ads_click, type);
    // The overlay times out by itself.
    if (excluded_) return;
    if (rewarded_ && platform::Ads().IsLoaded(rewarded_)) {
        ShowRewarded();
    } else if (stimulate() != AdsState::IsLoading && stimulate() != AdsState::IsShown) {
        InitAdvert(false);
    }
    LogEventDataCtrl::Instance()->RequireAdCount();
}

void AdvertMgr::ShowRewarded() {
    // The revive countdown must not freeze when there is no ad whose close would release it.
    if (!rewarded_) return;
    platform::Logf(platform::LogLevel::Info, kTag, "showing the rewarded ad for {} {}",
                   ADRewardTypeName(aDRewardType_), idOrCount_);
    // From here until it closes, the revive countdown stays frozen.
    rewardedOnScreen_ = true;
    platform::Ads().Show(rewarded_);
}

void AdvertMgr::StepRewarded() {
    // Handled before the loaded flag, so that a failed ad is gone before anything is shown. The
    // failure itself is reported at the end of AllUpdate, through rewardedState.
    if (signals_->rewardedDrop.exchange(false)) {
        rewardedOnScreen_ = false;
        if (rewarded_) platform::Ads().Destroy(rewarded_);
        rewarded_ = {};
    }
    // Loaded while the overlay waits for it: show it now. Loaded later, it waits for the next
    // request.
    if (signals_->rewardedLoaded.exchange(false) && WaitingOverlay() && aDRewardType_ != ADRewardType::None &&
        rewarded_ && platform::Ads().IsLoaded(rewarded_)) {
        ShowRewarded();
    }
    if (signals_->rewardedOpened.exchange(false)) {
        rewardedOnScreen_ = true;
        // A playing ad is not a slow load: the overlay's time-out stops.
        if (AdsLoadViewCtrl::HasInstance()) AdsLoadViewCtrl::Instance()->CancelTimeout();
        LogAdEvent(AnalyticsEvent::Reward_ads_show, aDRewardType_);
    }
}

// Logs and pays while the request is still stored, then sets it to None. A second earned event
// before a new request therefore ends in the warning branch and pays nothing.
void AdvertMgr::PayReward() {
    LogAdEvent(AnalyticsEvent::Reward_ads_get, aDRewardType_);
    if (aDRewardType_ == ADRewardType::None) {
        platform::LogWarning(kTag, "a reward with no request pending: nothing paid");
        return;
    }
    platform::Logf(platform::LogLevel::Info, kTag, "奖励 {} {}", ADRewardTypeName(aDRewardType_), idOrCount_);
    PayAdReward(aDRewardType_, idOrCount_);
    if (AdsLoadViewCtrl::HasInstance()) AdsLoadViewCtrl::Instance()->DisposeFrom();
    aDRewardType_ = ADRewardType::None;
    LogEventDataCtrl::Instance()->SuccesAdCount();
}

void AdvertMgr::AllUpdate(float elapsedMs) {
    // HasInstance is asked first, as Instance() alone could create a manager. The second test
    // stops a replaced manager, whose step is still registered, from working alongside the current
    // one.
    if (!HasInstance() || Instance() != this) return;
    StepRewarded();
    // 1. The reward, exactly once per earned event.
    if (signals_->GetReward.exchange(false)) PayReward();
    // 2. After the interstitial.
    StepInterstitial(elapsedMs);
    if (signals_->interstitialReward.exchange(false)) {
        // The type is reset to None afterwards, so a further close event with no new
        // WatchInterstitial does not go back to the menu again.
        if (interstitialRewardType_ == InterstitialRewardType::MainWnd) {
            if (AccountViewCtrl::HasInstance()) AccountViewCtrl::Instance()->BackMain();
            platform::LogInfo(kTag, "interstitial over: back to the main menu");
        }
        interstitialRewardType_ = InterstitialRewardType::None;
    }
    // 3. The rewarded ad closed, or failed.
    if (signals_->rewardedClosed.exchange(false)) {
        rewardedOnScreen_ = false;
        // Ads are used once: the closed one is destroyed and the next starts loading now, to be
        // ready for the next request.
        InitAdvert(false);
        if (AdsLoadViewCtrl* overlay = WaitingOverlay()) {
            overlay->DisposeFrom();
        } else if (aDRewardType_ == ADRewardType::ContinueGame) {
            // Closed unpaid after the overlay went: the revive countdown runs again.
            AdsLoadViewCtrl::ReleaseReviveCountdown();
        }
    }
    int32_t fail = static_cast<int32_t>(AdsState::Fail);
    // Swaps Fail for None in one atomic step, so a failure is reported once and a newer state from
    // the service thread is not overwritten. `fail` has to be a variable because a mismatch writes
    // the current state into it.
    if (signals_->rewardedState.compare_exchange_strong(fail, static_cast<int32_t>(AdsState::None))) {
        if (AdsLoadViewCtrl* overlay = WaitingOverlay()) overlay->LoadFail();
    }
}

// ---------------------------------------------------------------- interstitial

void AdvertMgr::RequestInterstitial(bool requestState) {
    platform::AdsService& ads = platform::Ads();
    if (interstitial_) ads.Destroy(interstitial_);
    const std::string unit = UnitId(2);
    if (unit.empty()) platform::LogError(kTag, "the interstitial ad unit (csv/ADSID row 2) is empty");
    std::shared_ptr<AdSignals> signals = signals_;
    interstitial_ = ads.Create(platform::AdKind::Interstitial, unit,
                               [signals](platform::AdEvent event, const std::string&) {
                                   switch (event) {
                                       case platform::AdEvent::Loaded:
                                           // As the service has always reported it: a loaded interstitial
                                           // reads IsLoading.
                                           Store(signals->interstitialState, AdsState::IsLoading);
                                           break;
                                       case platform::AdEvent::FailedToLoad:
                                           Store(signals->interstitialState, AdsState::Fail);
                                           // Sets no interstitialReward: WatchInterstitial returns
                                           // true only for a loaded ad, so no screen waits on a
                                           // failed load.
                                           signals->interstitialDrop.store(true);
                                           break;
                                       case platform::AdEvent::Opening:
                                           Store(signals->interstitialState, AdsState::IsShown);
                                           signals->interstitialOpened.store(true);
                                           break;
                                       case platform::AdEvent::FailedToShow:
                                           // Counts as closed, so that whoever waits for the close goes on.
                                           Store(signals->interstitialState, AdsState::Close);
                                           signals->interstitialDrop.store(true);
                                           signals->interstitialReward.store(true);
                                           break;
                                       case platform::AdEvent::Closed:
                                           Store(signals->interstitialState, AdsState::Close);
                                           signals->interstitialReward.store(true);
                                           break;
                                       case platform::AdEvent::EarnedReward:
                                       case platform::AdEvent::LeftApplication:
                                           break;
                                   }
                               });
    requestFirst_ = requestState;
    ads.Load(interstitial_);
}

void AdvertMgr::PrelodInterstitial() {
    if (excluded_) return;
    if (interstitial_ && platform::Ads().IsLoaded(interstitial_)) return;
    RequestInterstitial(false);
}

// True promises the caller that a close will be reported, by the service or by the time-out in
// StepInterstitial. The type and the wait are set before Show, so they are in place whatever the
// service answers.
bool AdvertMgr::WatchInterstitial(InterstitialRewardType type) {
    if (excluded_ || !interstitial_ || !platform::Ads().IsLoaded(interstitial_)) return false;
    interstitialRewardType_ = type;
    interstitialAwaitingOpen_ = true;
    interstitialWaitMs_ = 0.0f;
    platform::Ads().Show(interstitial_);
    return true;
}

void AdvertMgr::StepInterstitial(float elapsedMs) {
    // A failed show has already set interstitialReward in its listener, so the wait is ended here
    // and the time-out does not report the same ad again.
    if (signals_->interstitialDrop.exchange(false) && interstitial_) {
        platform::Ads().Destroy(interstitial_);
        interstitial_ = {};
        interstitialAwaitingOpen_ = false;
    }
    if (signals_->interstitialOpened.exchange(false)) interstitialAwaitingOpen_ = false;
    if (!interstitialAwaitingOpen_) return;
    // Counts frame time from zero for each show. With steps of 20 ms, the 249th brings 4980 and
    // returns; the 250th reaches 5000 and the ad is given up.
    interstitialWaitMs_ += elapsedMs;
    if (interstitialWaitMs_ < kInterstitialOpenMs) return;
    // Never opened: counted as closed, so that the way back to the menu is not left dead.
    platform::LogWarning(kTag, "the interstitial did not open within 5 s: counted as closed");
    interstitialAwaitingOpen_ = false;
    if (interstitial_) platform::Ads().Destroy(interstitial_);
    interstitial_ = {};
    Store(signals_->interstitialState, AdsState::Close);
    signals_->interstitialReward.store(true);
}

// ---------------------------------------------------------------- banner

void AdvertMgr::RequestBanner() {
    platform::AdsService& ads = platform::Ads();
    if (banner_) ads.Destroy(banner_);
    // Cleared so that bannerSuccess() does not answer for the banner just destroyed.
    signals_->bannerSuccess.store(false);
    const std::string unit = UnitId(1);
    if (unit.empty()) platform::LogError(kTag, "the banner ad unit (csv/ADSID row 1) is empty");
    std::shared_ptr<AdSignals> signals = signals_;
    banner_ = ads.Create(
        platform::AdKind::Banner, unit, [signals](platform::AdEvent event, const std::string& message) {
            switch (event) {
                case platform::AdEvent::Loaded:
                    Store(signals->bannerState, AdsState::Success);
                    signals->bannerSuccess.store(true);
                    break;
                case platform::AdEvent::FailedToLoad:
                    Store(signals->bannerState, AdsState::Fail);
                    platform::Logf(platform::LogLevel::Warning, kTag, "banner failed to load: {}", message);
                    break;
                case platform::AdEvent::Closed:
                    Store(signals->bannerState, AdsState::Close);
                    break;
                case platform::AdEvent::Opening:
                case platform::AdEvent::LeftApplication:
                    platform::Logf(platform::LogLevel::Info, kTag, "banner {}", platform::AdEventName(event));
                    break;
                case platform::AdEvent::FailedToShow:
                case platform::AdEvent::EarnedReward:
                    break;
            }
        });
    Store(signals_->bannerState, AdsState::IsLoading);
    ads.Load(banner_);
}

void AdvertMgr::WatchBanner() {
    if (excluded_) return;
    const bool loading = bannerState() == AdsState::IsLoading || bannerState() == AdsState::IsShown;
    // A new banner is requested when there is none, or when the present one is neither loaded nor
    // on its way. After a failed load the state is Fail, so the next call tries again.
    if (!banner_ || (!platform::Ads().IsLoaded(banner_) && !loading)) {
        RequestBanner();
        return;
    }
    // Loaded: shown now. Still loading: it appears when it has loaded, unless hidden before.
    platform::Ads().Show(banner_);
}

void AdvertMgr::HideBanner() {
    // The handle is kept, so a later WatchBanner can show the same loaded banner without a new
    // request.
    if (!excluded_ && banner_) platform::Ads().Hide(banner_);
}
