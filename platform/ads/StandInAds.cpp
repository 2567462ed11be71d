#include "platform/ads/StandInAds.h"

#include <algorithm>

#include "platform/ads/AdPlaceholder.h"
#include "platform/core/Clock.h"
#include "platform/core/FrameHooks.h"
#include "platform/core/Log.h"
#include "platform/store/Paths.h"

namespace platform {
namespace {

constexpr std::string_view kTag = "ads";

}  // namespace

StandInAds::StandInAds(Clock clock) : placeholder_(std::make_unique<AdPlaceholder>()), events_(clock) {
    // Before the game's tick, so that a frame's step sees every event due by its time.
    hooks_[0] = AddFrameHook(FramePhase::Background, [this] {
        // With the real clock this hook does nothing. The factor turns seconds into the service's
        // milliseconds: 1.5 becomes 1500.
        if (events_.ClockKind() == Clock::Game) AdvanceTo(GameTime() * 1000.0);
    });
    hooks_[1] = AddFrameHook(FramePhase::Late, [this] { UpdatePlaceholder(); });
}

// The hooks capture this, so they go before any member does. events_ is declared last and is
// therefore destroyed first, while the mutexes and ads_ that Deliver uses still exist.
StandInAds::~StandInAds() {
    RemoveFrameHook(hooks_[0]);
    RemoveFrameHook(hooks_[1]);
}

void StandInAds::Initialize() {
    // The file is read before the lock is taken, so other callers do not wait on the disk. Its
    // value replaces a fault set earlier through SetFault.
    const AdsSettings settings = ReadAdsSettings(DataFolder() / "cadence.cfg");
    std::lock_guard lock(mutex_);
    initialized_ = true;
    fault_ = settings.fault;
    Logf(LogLevel::Info, kTag, "stand-in ads service started ({} clock, fault {})",
         events_.ClockKind() == Clock::Game ? "game" : "real", AdsFaultName(fault_));
}

bool StandInAds::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

void StandInAds::SetFault(AdsFault fault) {
    std::lock_guard lock(mutex_);
    fault_ = fault;
}

AdsFault StandInAds::Fault() const {
    std::lock_guard lock(mutex_);
    return fault_;
}

// The caller must hold mutex_, and the pointer may be used only while it does, since Destroy can
// erase the entry.
StandInAds::Ad* StandInAds::FindLocked(AdHandle ad) {
    auto it = ads_.find(ad.id);
    return it == ads_.end() ? nullptr : &it->second;
}

const StandInAds::Ad* StandInAds::FindLocked(AdHandle ad) const {
    auto it = ads_.find(ad.id);
    return it == ads_.end() ? nullptr : &it->second;
}

AdHandle StandInAds::Create(AdKind kind, std::string unitId, AdListener listener) {
    std::lock_guard lock(mutex_);
    // Ids start at 1, which leaves 0 to mean no ad, and Destroy does not give an id back for
    // reuse.
    const uint32_t id = nextId_++;
    Ad& ad = ads_[id];
    ad.kind = kind;
    ad.unitId = std::move(unitId);
    ad.listener = std::move(listener);
    return AdHandle{id};
}

// Needs mutex_ held and an id that is in ads_, because the subscript would otherwise create an
// entry. The generation is copied now, so Deliver can tell later whether the event is still
// wanted.
void StandInAds::PostLocked(uint32_t id, double dueMs, AdEvent event, std::string message) {
    const uint32_t generation = ads_[id].generation;
    events_.Post(dueMs, [this, id, generation, event, message = std::move(message)] {
        Deliver(id, generation, event, message);
    });
}

void StandInAds::Load(AdHandle handle) {
    std::lock_guard lock(mutex_);
    Ad* ad = FindLocked(handle);
    if (!ad) {
        Logf(LogLevel::Warning, kTag, "load of an ad that does not exist ({})", handle.id);
        return;
    }
    ++ad->generation;  // a new load replaces the answer of an earlier one
    // Failures take the same delay as a success and also arrive through the listener, so a caller
    // handles one kind of answer.
    const double due = events_.Now() + kLoadMs;
    if (!initialized_) {
        ad->status = Status::Idle;
        PostLocked(handle.id, due, AdEvent::FailedToLoad, "the ads service is not initialised");
    } else if (ad->unitId.empty()) {
        Logf(LogLevel::Error, kTag, "{} ad without a unit id: it cannot load", AdKindName(ad->kind));
        ad->status = Status::Idle;
        PostLocked(handle.id, due, AdEvent::FailedToLoad, "empty unit id");
    } else if (fault_ == AdsFault::Load) {
        ad->status = Status::Loading;
        PostLocked(handle.id, due, AdEvent::FailedToLoad, "no fill (ads_fault = load)");
    } else {
        ad->status = Status::Loading;
        PostLocked(handle.id, due, AdEvent::Loaded);
    }
}

bool StandInAds::IsLoaded(AdHandle handle) const {
    std::lock_guard lock(mutex_);
    const Ad* ad = FindLocked(handle);
    return ad && ad->status == Status::Loaded;
}

void StandInAds::Show(AdHandle handle) {
    std::lock_guard lock(mutex_);
    Ad* ad = FindLocked(handle);
    if (!ad) {
        Logf(LogLevel::Warning, kTag, "show of an ad that does not exist ({})", handle.id);
        return;
    }
    const double now = events_.Now();
    if (ad->kind == AdKind::Banner) {
        // No event is posted for a banner. The flag counts only once the banner is loaded, and it
        // starts true, so a banner appears on loading even without Show.
        ad->bannerVisible = true;
        return;
    }
    if (ad->status != Status::Loaded) {
        PostLocked(handle.id, now, AdEvent::FailedToShow, "the ad is not loaded");
        return;
    }
    if (shownId_ != 0) {
        PostLocked(handle.id, now, AdEvent::FailedToShow, "another ad is on screen");
        return;
    }
    if (fault_ == AdsFault::Show) {
        // The failed attempt uses the ad up, so it needs another Load. shownId_ stays 0 because
        // nothing covers the game.
        ad->status = Status::Spent;
        PostLocked(handle.id, now + kOpenMs, AdEvent::FailedToShow, "ads_fault = show");
        return;
    }
    ad->status = Status::Showing;
    ad->shownAtMs = now;
    ad->rewardEarned = false;
    // Set at once, not when Opening is delivered, so a second Show within those 150 ms is refused.
    shownId_ = handle.id;
    PostLocked(handle.id, now + kOpenMs, AdEvent::Opening);
    if (fault_ == AdsFault::CloseEarly) {
        // No EarnedReward is posted on this path. Closed comes at 150 + 2000 = 2150 ms after Show.
        PostLocked(handle.id, now + kOpenMs + kEarlyCloseMs, AdEvent::Closed);
    } else if (ad->kind == AdKind::Rewarded) {
        // Times count from Show, not from Opening: Opening at 150 ms, the reward at 5000 and
        // Closed at 7000 unless the player closes the ad first.
        PostLocked(handle.id, now + kRewardedMs, AdEvent::EarnedReward);
        PostLocked(handle.id, now + kRewardedMs + kLingerMs, AdEvent::Closed);
    } else {
        PostLocked(handle.id, now + kInterstitialMs, AdEvent::Closed);
    }
}

void StandInAds::Hide(AdHandle handle) {
    std::lock_guard lock(mutex_);
    if (Ad* ad = FindLocked(handle); ad && ad->kind == AdKind::Banner) ad->bannerVisible = false;
}

void StandInAds::Destroy(AdHandle handle) {
    {
        std::lock_guard lock(mutex_);
        // Events still queued for this id find no entry in Deliver and end there.
        ads_.erase(handle.id);
        if (shownId_ == handle.id) shownId_ = 0;
    }
    // A listener call already under way finishes before the caller frees what it uses.
    if (!events_.OnThread()) std::lock_guard wait(deliverMutex_);
}

// Frees the screen at once instead of waiting for Closed to be delivered, so another ad can be
// shown right away.
bool StandInAds::CloseShownAd() {
    std::lock_guard lock(mutex_);
    Ad* ad = shownId_ ? FindLocked(AdHandle{shownId_}) : nullptr;
    if (!ad) return false;
    const uint32_t id = shownId_;
    // Whatever was still to come (the reward, the timed close) is dropped.
    ++ad->generation;
    ad->status = Status::Spent;
    shownId_ = 0;
    Logf(LogLevel::Info, kTag, "{} ad closed by the player after {:.0f} ms{}", AdKindName(ad->kind),
         events_.Now() - ad->shownAtMs, ad->rewardEarned ? "" : ", before its end");
    // Posted after the generation was raised, so it carries the new number and passes the check in
    // Deliver that stops the older events.
    PostLocked(id, events_.Now(), AdEvent::Closed);
    return true;
}

// Works in two stages: state changes under mutex_, then the listener runs from a copy with mutex_
// released. The mutex is not recursive, so a listener that calls Load or Show would otherwise lock
// up.
void StandInAds::Deliver(uint32_t id, uint32_t generation, AdEvent event, const std::string& message) {
    AdListener listener;
    {
        std::lock_guard lock(mutex_);
        Ad* ad = FindLocked(AdHandle{id});
        // Two loads in a row raise the generation to 1 and then 2; the first answer carries 1 and
        // is dropped here, so only the second reaches the listener.
        if (!ad || ad->generation != generation) return;
        switch (event) {
            case AdEvent::Loaded:
                ad->status = Status::Loaded;
                break;
            case AdEvent::FailedToLoad:
                ad->status = Status::Idle;
                break;
            case AdEvent::EarnedReward:
                ad->rewardEarned = true;
                break;
            case AdEvent::FailedToShow:
            case AdEvent::Closed:
                if (ad->kind != AdKind::Banner) ad->status = Status::Spent;
                // After CloseShownAd another ad may already be on screen when this event arrives;
                // the comparison keeps that ad's id in place.
                if (shownId_ == id) shownId_ = 0;
                break;
            case AdEvent::Opening:
            case AdEvent::LeftApplication:
                break;
        }
        if (event == AdEvent::FailedToLoad || event == AdEvent::FailedToShow) {
            Logf(LogLevel::Info, kTag, "{} ad {}: {}", AdKindName(ad->kind), AdEventName(event), message);
        }
        listener = ad->listener;
    }
    if (!listener) return;
    std::lock_guard delivering(deliverMutex_);
    listener(event, message);
}

AdPresentation StandInAds::Presentation() const {
    std::lock_guard lock(mutex_);
    AdPresentation p;
    p.nowMs = events_.Now();
    if (const Ad* shown = shownId_ ? FindLocked(AdHandle{shownId_}) : nullptr) {
        p.fullScreen = true;
        p.kind = shown->kind;
        p.elapsedMs = std::max(0.0, events_.Now() - shown->shownAtMs);
        p.lengthMs = shown->kind == AdKind::Rewarded ? kRewardedMs : kInterstitialMs;
        p.rewardEarned = shown->rewardEarned;
    }
    for (const auto& [id, ad] : ads_) {
        if (ad.kind == AdKind::Banner && ad.status == Status::Loaded && ad.bannerVisible)
            p.bannerVisible = true;
    }
    return p;
}

Node* StandInAds::PlaceholderRoot() const { return placeholder_->Root(); }

// Call it without mutex_ held: Flush waits for due events, and delivering them takes that mutex.
void StandInAds::AdvanceTo(double gameMs) {
    // The frame clock starts again at 0 when a test resets it; the service time never goes back.
    const double step = gameMs >= lastGameMs_ ? gameMs - lastGameMs_ : 0.0;
    lastGameMs_ = gameMs;
    // Only the step is added. If the frame clock falls from 5000 to 16, the step is 0, and the
    // next frame at 32 adds 16.
    events_.AdvanceTo(events_.Now() + step);
    events_.Flush();
}

void StandInAds::UpdatePlaceholder() {
    // Presentation has released mutex_ by the time Update runs, so the close callback can take it.
    placeholder_->Update(Presentation(), [this] { CloseShownAd(); });
}

StandInAds* InstalledStandIn() { return dynamic_cast<StandInAds*>(&Ads()); }

}  // namespace platform
