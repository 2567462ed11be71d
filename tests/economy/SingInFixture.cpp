#include "tests/economy/SingInFixture.h"

#include "platform/scene/Node.h"
#include "tests/player/PlayerTestSupport.h"
#include "ui/MainViewCtrl.h"

namespace signin_test {

LocalZone::LocalZone(int offsetMinutes) { platform::SetLocalZoneOffset(offsetMinutes); }

LocalZone::~LocalZone() {
    platform::ResetWallClock();
    platform::ClearWallClockForTest();
}

int64_t LocalSeconds(const platform::DateTime& local) { return platform::LocalToUnix(local); }

void SetLocalNow(const platform::DateTime& local) {
    platform::SetWallClockForTest(LocalSeconds(local) * 1000);
}

void RetireSingIn() {
    if (!SingInViewCtrl::HasInstance()) return;
    SingInViewCtrl::Instance()->DisposeFrom();
}

SingInGame::SingInGame() {
    // Fly-ins and their pooled coins keep the scheduler of the boot that made them.
    player_test::ResetPlayerSingletons();
    game_ = std::make_unique<shop_test::ShopGame>();
    // The boot may have offered the sign-in already; each test opens it itself.
    RetireSingIn();
    game_->RunMs(1000.0);  // the boot's rewarded ad has loaded
}

SingInGame::~SingInGame() {
    RetireSingIn();
    player_test::ResetPlayerSingletons();
    game_.reset();
    // The main menu made by this boot must not outlive its scene.
    if (MainViewCtrl::HasInstance()) {
        MainViewCtrl* menu = MainViewCtrl::Instance();
        menu->UnRegistEventListen(menu);
        MainViewCtrl::ResetInstance();
    }
}

bool SingInGame::Open() {
    const SingInView* view = View();
    return view && view->IsShown();
}

SingInView* SingInGame::View() {
    return SingInViewCtrl::HasInstance() ? SingInViewCtrl::Instance()->GetSingInView() : nullptr;
}

void SingInGame::OpenSingIn() {
    SingInViewCtrl::Instance()->OpenFrom();
    game_->RunMs(300.0);
}

int SingInGame::Marked() {
    const SingInView* view = View();
    if (!view) return -1;
    int n = 0;
    for (const SingInItem& item : view->items) n += item.mask && item.mask->ActiveSelf() ? 1 : 0;
    return n;
}

bool SingInGame::Claimable() {
    const SingInView* view = View();
    return view && view->claimButton && view->claimButton->ActiveSelf() && view->doubleButton &&
           view->doubleButton->ActiveSelf();
}

}  // namespace signin_test
