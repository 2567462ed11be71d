#pragma once
// The mobile ads service: rewarded ads, interstitials and a bottom banner, each made for a
// unit id. A real service answers on threads of its own; so does every service here. An
// ad's listener is therefore called off the frame thread and must only record what it was
// told (the game turns that into state on its frame step).
//
// The desktop and the tests use the stand-in (StandInAds.h), which is installed by the
// backends and made on first use when nothing was installed.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

enum class AdKind { Rewarded, Interstitial, Banner };

enum class AdEvent {
    Loaded,
    FailedToLoad,  // message: why (no fill, no network, empty unit id)
    Opening,       // a full-screen ad covers the game; a banner was tapped
    FailedToShow,  // message: why
    EarnedReward,  // rewarded ads only: watched to the end
    Closed,        // a full-screen ad is gone; a banner's landing page was closed
    LeftApplication,
};

std::string_view AdKindName(AdKind kind);
std::string_view AdEventName(AdEvent event);

// Called on a service thread, never on the frame thread.
using AdListener = std::function<void(AdEvent event, const std::string& message)>;

// One ad made by the service; 0 is no ad.
struct AdHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const AdHandle&) const = default;
};

class AdsService {
  public:
    virtual ~AdsService() = default;
    virtual const char* Name() const = 0;
    // Starts the service; nothing is loaded before it.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    // An ad for that unit, not loaded yet. A banner is of the standard size, at the bottom.
    virtual AdHandle Create(AdKind kind, std::string unitId, AdListener listener) = 0;
    // Loads with the default request; the answer is Loaded or FailedToLoad.
    virtual void Load(AdHandle ad) = 0;
    virtual bool IsLoaded(AdHandle ad) const = 0;
    // A loaded full-screen ad opens (or fails to show); a banner becomes visible.
    virtual void Show(AdHandle ad) = 0;
    // Banners only.
    virtual void Hide(AdHandle ad) = 0;
    // The ad goes; none of its events arrive after this returns.
    virtual void Destroy(AdHandle ad) = 0;
};

// The installed service (the stand-in when none was installed).
AdsService& Ads();
// Replaces the service; the old one is destroyed. Null brings back the stand-in on next use.
void InstallAdsService(std::unique_ptr<AdsService> service);

}  // namespace platform
