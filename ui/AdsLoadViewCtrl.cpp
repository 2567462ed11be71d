#include "ui/AdsLoadViewCtrl.h"

#include "frame/IEnumeratorMgr.h"
#include "gameplay/GameLogic.h"
#include "platform/core/Log.h"
#include "save/LogEventDataCtrl.h"
#include "services/AdvertMgr.h"
#include "ui/DiedViewCtrl.h"
#include "ui/TipsViewViewCtrl.h"

namespace {

constexpr std::string_view kTag = "AdsLoad";

// Where the player can read the toast (elsewhere a run is on, or a screen moves).
bool ToastState(GameState state) {
    return state == GameState::Wind || state == GameState::Died || state == GameState::Account ||
           state == GameState::RunWait;
}

}  // namespace

void AdsLoadViewCtrl::OpenFrom() {
    if (ISLoading) return;
    ViewCtrl::OpenFrom();
    ISLoading = true;
    const uint32_t serial = ++openSerial_;
    if (IEnumeratorMgr* jobs = IEnumeratorMgr::Instance()) {
        // A retired controller stays alive (the singleton keeps it), so `this` is safe here.
        jobs->InvokeCall(closeTime, [this, serial] {
            if (serial != openSerial_ || !HasInstance() || Instance() != this) return;
            if (ISLoading) {
                platform::LogWarning(kTag, "no ad within the time-out");
                LoadFail();
            }
        });
    }
}

void AdsLoadViewCtrl::LoadFail() {
    if (!ISLoading) return;
    ISLoading = false;
    if (ToastState(GameLogic::Instance()->State())) {
        TipsViewViewCtrl::Instance()->SetDes("Failed to load the AD");
        LogEventDataCtrl::Instance()->FailAdCount();
    }
    // Whatever the state, the blocking overlay never stays up.
    DisposeFrom();
}

void AdsLoadViewCtrl::DisposeFrom() {
    ISLoading = false;
    ++openSerial_;
    if (AdvertMgr::HasInstance() && AdvertMgr::Instance()->aDRewardType() == ADRewardType::ContinueGame &&
        !AdvertMgr::Instance()->RewardedAdOnScreen()) {
        ReleaseReviveCountdown();
    }
    ViewCtrl::DisposeFrom();
}

void AdsLoadViewCtrl::ReleaseReviveCountdown() {
    if (DiedViewCtrl::HasInstance()) DiedViewCtrl::Instance()->Stop = false;
    platform::LogInfo(kTag, "revive countdown released");
}
