#include "tests/ads/AdsFixture.h"

#include "frame/GameStart.h"
#include "ui/UIManager.h"

namespace ads_test {
namespace {

template <typename C>
void Retire() {
    if (!C::HasInstance()) return;
    C* c = C::Instance();
    c->UnRegistEventListen(c);
    C::ResetInstance();
}

}  // namespace

void ResetAdsControllers() {
    AdvertMgr::ResetInstance();
    Retire<AdsLoadViewCtrl>();
    Retire<TipsViewViewCtrl>();
    UIManager::ResetInstance();
}

AdsGame::AdsGame(bool excludedDevice) {
    ResetAdsControllers();
    game_ = std::make_unique<testing_support::BootedGame>();
    if (excludedDevice) {
        // The boot found the device excluded: its services start again without ads.
        ResetAdsControllers();
        platform::InstallAdsService(nullptr);
        AppSet::IsExcludedDevice = true;
        GameStart::InitSDK();
    }
}

AdsGame::~AdsGame() {
    game_.reset();
    ResetAdsControllers();
    AppSet::IsExcludedDevice = false;
}

std::string AdsGame::Toast() {
    if (!TipsViewViewCtrl::HasInstance()) return {};
    TipsView* view = TipsViewViewCtrl::Instance()->GetTipsView();
    return view ? view->Des() : std::string();
}

}  // namespace ads_test
