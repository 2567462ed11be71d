#pragma once
// What the ads service's threads tell AdvertMgr's frame step: one flag per event that needs
// work on the frame thread. Listeners only store into these; the step takes each flag back
// (exchange) and acts on it. Kept in a shared block, so a listener never outlives it.

#include <atomic>
#include <cstdint>

struct AdSignals {
    // Each kind's AdvertMgr::AdsState, as its last event left it.
    std::atomic<int32_t> rewardedState{0};
    std::atomic<int32_t> interstitialState{0};
    std::atomic<int32_t> bannerState{0};

    // Rewarded ad.
    std::atomic<bool> rewardedLoaded{false};  // show it if the loading overlay waits for it
    std::atomic<bool> rewardedDrop{false};    // failed to load or to show: the object goes
    std::atomic<bool> rewardedOpened{false};  // on screen: the loading time-out is cancelled
    std::atomic<bool> GetReward{false};       // earned and not yet paid
    std::atomic<bool> rewardedClosed{false};  // gone: load the next one
    // Interstitial.
    std::atomic<bool> interstitialDrop{false};
    std::atomic<bool> interstitialOpened{false};
    std::atomic<bool> interstitialReward{false};  // closed (or could not show) and not yet handled
    // Banner.
    std::atomic<bool> bannerSuccess{false};
};
