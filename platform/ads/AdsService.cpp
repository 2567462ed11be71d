#include "platform/ads/AdsService.h"

#include "platform/ads/StandInAds.h"

namespace platform {
namespace {

std::unique_ptr<AdsService>& Installed() {
    static std::unique_ptr<AdsService> service;
    return service;
}

}  // namespace

std::string_view AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Banner:
            return "banner";
    }
    return "?";
}

std::string_view AdEventName(AdEvent event) {
    switch (event) {
        case AdEvent::Loaded:
            return "loaded";
        case AdEvent::FailedToLoad:
            return "failed to load";
        case AdEvent::Opening:
            return "opening";
        case AdEvent::FailedToShow:
            return "failed to show";
        case AdEvent::EarnedReward:
            return "earned reward";
        case AdEvent::Closed:
            return "closed";
        case AdEvent::LeftApplication:
            return "left application";
    }
    return "?";
}

AdsService& Ads() {
    auto& service = Installed();
    // Game-time clock: a program or test without a backend still gets answers, frame by frame.
    if (!service) service = std::make_unique<StandInAds>(StandInAds::Clock::Game);
    return *service;
}

void InstallAdsService(std::unique_ptr<AdsService> service) {
    // The old one stops (its thread joined) before the new one takes its place.
    Installed().reset();
    Installed() = std::move(service);
}

}  // namespace platform
