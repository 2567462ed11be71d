#pragma once
// The game booted on the headless frame clock with the stand-in ads service, fresh ads
// manager and screens; time runs in whole frames. An excluded device is one whose vibration
// bridge says so at boot.

#include <cmath>
#include <memory>

#include "frame/AppSet.h"
#include "platform/ads/StandInAds.h"
#include "services/AdvertMgr.h"
#include "tests/support/TestSupport.h"
#include "ui/AdsLoadViewCtrl.h"
#include "ui/TipsViewViewCtrl.h"

namespace ads_test {

// Forgets the ads manager and the screens it drives.
void ResetAdsControllers();

class AdsGame {
  public:
    explicit AdsGame(bool excludedDevice = false);
    ~AdsGame();
    AdsGame(const AdsGame&) = delete;
    AdsGame& operator=(const AdsGame&) = delete;

    void RunMs(double ms) { game_->Frames(static_cast<int>(std::ceil(ms / kFrameMs))); }
    void Frames(int n) { game_->Frames(n); }
    testing_support::BootedGame& Game() { return *game_; }

    static AdvertMgr* Ads() { return AdvertMgr::Instance(); }
    static platform::StandInAds* Service() { return platform::InstalledStandIn(); }
    // The loading overlay's screen is up (not merely flagged as loading).
    static bool OverlayUp();
    // The toast's text, "" when no toast was made.
    static std::string Toast();

    static constexpr double kFrameMs = 1000.0 / 60.0;
    // Long enough for a rewarded ad to load, play to its end and close by itself.
    static constexpr double kWholeAdMs = platform::StandInAds::kLoadMs + platform::StandInAds::kRewardedMs +
                                         platform::StandInAds::kLingerMs + 500.0;

  private:
    std::unique_ptr<testing_support::BootedGame> game_;
};

}  // namespace ads_test
