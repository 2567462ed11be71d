/*
 * Boots a game for one ads test and takes it down again. The same controller reset runs before the
 * boot and after the game is gone, so leftovers of an earlier test don't reach this one. The
 * overlay and toast readers check that a controller exists before asking it, and a missing one
 * counts as nothing shown.
 */
#include "tests/ads/AdsFixture.h"

#include <gtest/gtest.h>

#include "frame/PoolMgr.h"
#include "platform/device/Vibration.h"
#include "player/UIGoldLogic.h"
#include "player/VibrateTool.h"
#include "ui/UIManager.h"

namespace ads_test {
namespace {

template <typename C>
void Retire() {
    if (!C::HasInstance()) return;
    C* c = C::Instance();
    // Listeners come off while the controller still exists; the reset then ends it.
    c->UnRegistEventListen(c);
    C::ResetInstance();
}

}  // namespace

void ResetAdsControllers() {
    AdvertMgr::ResetInstance();
    // Coin rewards fly in: their coins and pool belong to one game's scene.
    UIGoldLogic::ResetInstance();
    PoolMgr::ResetInstance();
    Retire<AdsLoadViewCtrl>();
    Retire<TipsViewViewCtrl>();
    UIManager::ResetInstance();
}

AdsGame::AdsGame(bool excludedDevice) {
    ResetAdsControllers();
    // The device's bridge decides at boot whether ads may ever start.
    VibrateTool::ResetInstance();
    // Must be set before the boot below, which reads it.
    if (excludedDevice) platform::SetVibrationBridge({[](int32_t) {}, [] { return true; }});
    game_ = std::make_unique<testing_support::BootedGame>();
}

AdsGame::~AdsGame() {
    game_.reset();
    ResetAdsControllers();
    platform::SetVibrationBridge({});
    VibrateTool::ResetInstance();
    // This static flag outlives the game, so it is cleared by hand.
    AppSet::IsExcludedDevice = false;
}

bool AdsGame::OverlayUp() {
    ViewBase* view = UIManager::HasInstance() ? UIManager::Instance()->GetView(UIView::AdsLoadView) : nullptr;
    const bool shown = view && view->IsShown();
    const bool loading = AdsLoadViewCtrl::HasInstance() && AdsLoadViewCtrl::Instance()->ISLoading;
    // A mismatch fails the test without stopping it.
    EXPECT_EQ(shown, loading) << "the overlay's screen and its loading flag disagree";
    return shown;
}

std::string AdsGame::Toast() {
    if (!TipsViewViewCtrl::HasInstance()) return {};
    TipsView* view = TipsViewViewCtrl::Instance()->GetTipsView();
    return view ? view->Des() : std::string();
}

}  // namespace ads_test
