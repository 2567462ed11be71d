/*
 * Boots the whole game on the headless backend and drives it frame by frame for the shop tests.
 * Taps are scripted for a coming frame and take effect as frames run, so everything depends on the
 * fixture's frame count keeping step with the backend. The controllers are global singletons,
 * therefore they are dropped both before the boot and after the game is gone.
 */
#include "tests/economy/EquipShopFixture.h"

#include <cmath>
#include <fstream>

#include "economy/SingInViewCtrl.h"
#include "frame/MessageCtrl.h"
#include "platform/ads/StandInAds.h"
#include "platform/analytics/Analytics.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/headless/HeadlessTap.h"
#include "platform/tween/Tween.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/ScrollRect.h"
#include "save/UserDataCtrl.h"
#include "services/AdvertMgr.h"
#include "ui/AdsLoadViewCtrl.h"
#include "ui/MainViewCtrl.h"
#include "ui/SongViewCtrl.h"
#include "ui/TipsViewViewCtrl.h"
#include "ui/UIManager.h"

namespace shop_test {
namespace {

// Length of one frame at 60 frames per second, about 16.7 ms.
constexpr double kFrameMs = 1000.0 / 60.0;

// Unregisters the controller's message listeners before destroying it, so that later messages do
// not reach a dead object. One that was not created is left alone, since calling Instance would
// make it.
template <typename C>
void Retire() {
    if (!C::HasInstance()) return;
    C* c = C::Instance();
    c->UnRegistEventListen(c);
    C::ResetInstance();
}

}  // namespace

void ResetShopControllers() {
    AdvertMgr::ResetInstance();
    Retire<SingInViewCtrl>();
    Retire<MainViewCtrl>();
    Retire<SongViewCtrl>();
    Retire<EquipViewCtrl>();
    Retire<CoinsViewCtrl>();
    Retire<EquipCoinsViewCtrl>();
    Retire<AdsLoadViewCtrl>();
    Retire<TipsViewViewCtrl>();
    UIManager::ResetInstance();
}

// The backend has to be running before the game boots, and leftovers of an earlier test have to be
// gone by then, or the boot would pick up old controllers and touches.
ShopGame::ShopGame() : backend_(platform::CreateHeadlessBackend()) {
    platform::BackendConfig config;
    std::string error;
    backend_->Init(config, &error);
    ResetShopControllers();
    platform::headless::ClearScript();
    game_ = std::make_unique<testing_support::BootedGame>();
    // The day's sign-in offer opens over the menu at start; the player closes it first.
    if (SingInViewCtrl::HasInstance()) SingInViewCtrl::Instance()->DisposeFrom();
}

void ShopGame::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        std::vector<platform::AppEvent> events;
        backend_->BeginFrame(events);
        // Counted once per backend frame, because Tap schedules its touches by this number.
        ++frame_;
        game_->Frames(1);
    }
}

ShopGame::~ShopGame() {
    platform::headless::ClearScript();
    // The game goes before the controllers it uses. The backend outlives both, as members are
    // destroyed after this body.
    game_.reset();
    ResetShopControllers();
    // Tweens and delayed calls of this game's screens must not run in the next one.
    platform::tween::KillAll();
}

void ShopGame::RunMs(double ms) {
    // Rounds up so that at least the requested time passes: 20 ms is 1.2 frames and runs 2.
    const int n = static_cast<int>(std::ceil(ms / kFrameMs));
    Frames(n);
}

void ShopGame::Tap(const std::string& path) {
    platform::headless::TapNode(frame_ + 1, "MainScript/UICamera/Canvas/" + path);
    // Enough frames for the press, the release and one more for the result to show.
    Frames(3);
}

void ShopGame::OpenShop() {
    // As the player does: the main menu's weapon page.
    Tap("MainUIRoot/MainView/Bottom/Equip");
    RunMs(500.0);
}

void ShopGame::CloseShop() {
    Tap("MainUIRoot/MainView/Bottom/Music");
    RunMs(500.0);
}

void ShopGame::ScrollTo(int id) {
    EquipItem* row = Row(id);
    platform::Node* scrollNode = View() ? View()->ScrollView() : nullptr;
    auto* scroll = scrollNode ? scrollNode->GetComponent<platform::ScrollRect>() : nullptr;
    // A missing row or scroll view leaves the list where it is without failing the test.
    if (!row || !scroll || !row->rectTrans()) return;
    const glm::vec2 at = scroll->ContentPosition();
    // Rows hang below the top of the content at negative y, so a row at -600 needs the content
    // moved to +600.
    scroll->SetContentPosition({at.x, -row->rectTrans()->AnchoredPosition().y});
    Frames(1);
}

EquipItem* ShopGame::Row(int id) {
    EquipView* view = View();
    if (!view) return nullptr;
    for (size_t i = 0; i < view->lists.size(); ++i) {
        EquipItem* row = view->Item(static_cast<int32_t>(i));
        if (row && row->equipID == id) return row;
    }
    return nullptr;
}

int ShopGame::Gold() { return UserDataCtrl::Instance()->GetAllGold(); }

bool ShopGame::CoinsOpen() {
    if (!CoinsViewCtrl::HasInstance()) return false;
    const CoinsView* view = CoinsViewCtrl::Instance()->GetCoinsView();
    return view && view->IsShown();
}

std::vector<nlohmann::json> ShopGame::Events(const std::string& name) {
    // Flushed first, so that events still held in memory are in the file when it is read.
    platform::analytics::FlushEvents();
    std::ifstream in(platform::analytics::CurrentEventsFile());
    std::vector<nlohmann::json> found;
    for (std::string line; std::getline(in, line);) {
        // Parsing without exceptions yields a discarded value for a malformed line, which is then
        // skipped.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.value("name", "") == name) found.push_back(std::move(j));
    }
    return found;
}

double ShopGame::WholeAdMs() {
    return platform::StandInAds::kLoadMs + platform::StandInAds::kRewardedMs +
           platform::StandInAds::kLingerMs + 500.0;
}

// The path is relative to the canvas, as Tap expects; Tap adds the part above it.
std::string RowPath(int id, const std::string& child) {
    return "MainUIRoot/EquipView/Scroll View/Viewport/Content/EquipItem" + std::to_string(id) + "/" + child;
}

}  // namespace shop_test
