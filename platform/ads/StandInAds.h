#pragma once
// The desktop stand-in for the mobile ads service. It answers on its own thread after the
// delays a real network shows, and really shows its ads: a full-screen placeholder above
// everything (a progress bar, a countdown and a close button) and a strip at the bottom for
// the banner. A rewarded ad earns its reward only when it runs to the end; closing it
// before that pays nothing.
//
// Service time is real time on the desktop. With Clock::Game it is the frame clock, each
// frame waiting until the events due by then have been delivered, so the same frames always
// see the same events (the headless backend and the tests).
//
// ads_fault in cadence.cfg (AdsSettings.h), or SetFault, makes it fail on purpose.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/ads/AdEventThread.h"
#include "platform/ads/AdsService.h"
#include "platform/ads/AdsSettings.h"

namespace platform {

class AdPlaceholder;
class Node;

// What the stand-in has on screen, for its placeholder and for tests.
struct AdPresentation {
    bool fullScreen = false;  // a rewarded ad or an interstitial covers the game
    AdKind kind = AdKind::Rewarded;
    double elapsedMs = 0.0;  // since it was shown
    double lengthMs = 0.0;   // until it is over (a rewarded ad earns its reward then)
    bool rewardEarned = false;
    bool bannerVisible = false;
    double nowMs = 0.0;  // the service's clock
};

class StandInAds : public AdsService {
  public:
    using Clock = AdEventThread::Clock;

    // Delays of the pretend network and lengths of the pretend ads, in service ms.
    static constexpr double kLoadMs = 600.0;
    static constexpr double kOpenMs = 150.0;
    static constexpr double kRewardedMs = 5000.0;
    static constexpr double kInterstitialMs = 4000.0;
    // A rewarded ad left open after its end closes by itself this much later.
    static constexpr double kLingerMs = 2000.0;
    // ads_fault = close_early: the ad closes itself this long after it opened.
    static constexpr double kEarlyCloseMs = 2000.0;

    explicit StandInAds(Clock clock);
    ~StandInAds() override;
    StandInAds(const StandInAds&) = delete;
    StandInAds& operator=(const StandInAds&) = delete;

    const char* Name() const override { return "stand-in"; }
    // Also reads ads_fault from the data folder's cadence.cfg.
    void Initialize() override;
    bool IsInitialized() const override;
    AdHandle Create(AdKind kind, std::string unitId, AdListener listener) override;
    void Load(AdHandle ad) override;
    bool IsLoaded(AdHandle ad) const override;
    void Show(AdHandle ad) override;
    void Hide(AdHandle ad) override;
    void Destroy(AdHandle ad) override;

    void SetFault(AdsFault fault);
    AdsFault Fault() const;
    // The player taps the close button of the full-screen ad; false when none is shown.
    bool CloseShownAd();
    AdPresentation Presentation() const;
    // The placeholder's root node (null until something was shown).
    Node* PlaceholderRoot() const;

    // One frame: the game clock moves on (and its due events are delivered), then the
    // placeholder follows. The backends call it from frame hooks; tests may call it.
    void AdvanceTo(double gameMs);
    void UpdatePlaceholder();
    AdEventThread& Events() { return events_; }

  private:
    enum class Status { Idle, Loading, Loaded, Showing, Spent };
    struct Ad {
        AdKind kind = AdKind::Rewarded;
        std::string unitId;
        AdListener listener;
        Status status = Status::Idle;
        uint32_t generation = 0;  // bumped to drop the events already posted
        bool bannerVisible = true;
        double shownAtMs = 0.0;
        bool rewardEarned = false;
    };

    void PostLocked(uint32_t id, double dueMs, AdEvent event, std::string message = {});
    void Deliver(uint32_t id, uint32_t generation, AdEvent event, const std::string& message);
    Ad* FindLocked(AdHandle ad);
    const Ad* FindLocked(AdHandle ad) const;

    mutable std::mutex mutex_;
    // Held while a listener runs, so that Destroy can wait for one in flight.
    std::mutex deliverMutex_;
    std::unordered_map<uint32_t, Ad> ads_;
    uint32_t nextId_ = 1;
    uint32_t shownId_ = 0;  // the full-screen ad on screen
    bool initialized_ = false;
    AdsFault fault_ = AdsFault::None;
    std::unique_ptr<AdPlaceholder> placeholder_;
    int hooks_[2] = {0, 0};
    double lastGameMs_ = 0.0;  // the frame clock at the last AdvanceTo
    AdEventThread events_;
};

// The installed service as the stand-in; null when another service is installed.
StandInAds* InstalledStandIn();

}  // namespace platform
