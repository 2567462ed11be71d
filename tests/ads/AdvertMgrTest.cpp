// AdvertMgr on the booted game: every reward a screen asks for is paid once, unpaid ends
// close the overlay, late rewards pay nothing, and the service's events turn into payouts
// only on the frame step.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/ADSID.h"
#include "gameplay/BlockLogic.h"
#include "gameplay/GameLogic.h"
#include "gameplay/GameRunData.h"
#include "platform/backend/Backend.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/headless/HeadlessTap.h"
#include "music/LoadingMp3Ctrl.h"
#include "player/UIGoldLogic.h"
#include "services/AdRewardPayout.h"
#include "save/EquipDataMgr.h"
#include "save/LogEventDataCtrl.h"
#include "save/SceneDataCtrl.h"
#include "save/SingInDataCtrl.h"
#include "save/UserDataCtrl.h"
#include "tests/ads/AdsFixture.h"

namespace {

using ads_test::AdsGame;
using AdsState = AdvertMgr::AdsState;

constexpr int kLockedSong = 2211;  // a song of the table the new player does not own

int Gold() { return UserDataCtrl::Instance()->GetAllGold(); }

TEST(AdvertMgrTest, EachRewardAScreenAsksForIsPaidExactlyOnce) {
    struct Case {
        ADRewardType type;
        int amount;
        std::function<void()> before;  // sets the scene the screen would be in
        std::function<int()> measure;  // what the reward changes
        int paid;                      // its value after the one payout
    };
    const auto died = [] {
        GameLogic::Instance()->SetState(GameState::Died);
        GameRunData::Instance()->health = 0;
    };
    const auto nothing = [] {};
    // Owned, and its run is being prepared at once.
    const auto owned = [] {
        return UserDataCtrl::Instance()->data().HasSong(kLockedSong) &&
                       BlockLogic::Instance()->ToPalyMp3Id == kLockedSong
                   ? 1
                   : 0;
    };
    const Case cases[] = {
        {ADRewardType::Song, kLockedSong, nothing, owned, 1},
        {ADRewardType::NextSong, kLockedSong, nothing, owned, 1},
        {ADRewardType::OverSong, kLockedSong, nothing, owned, 1},
        {ADRewardType::Gold, 100, nothing, Gold, 100},
        {ADRewardType::EquipGold, 150, nothing, Gold, 150},
        {ADRewardType::TitleGold, 200, nothing, Gold, 200},
        {ADRewardType::SingIn, 100, nothing,
         [] { return Gold() * 10 + SingInDataCtrl::Instance()->data().day; }, 1001},
        {ADRewardType::GetEquip, 2, nothing, [] { return EquipDataMgr::Instance()->GetProgress(2); }, 1},
        {ADRewardType::GetScene, 2, nothing, [] { return SceneDataCtrl::Instance()->GetProgress(2); }, 1},
        {ADRewardType::ContinueGame, 0, died,
         [] {
             const int revives = LogEventDataCtrl::Instance()
                                     ->GetEventData(BlockLogic::Instance()->lastSongId)
                                     .ResurgenceCount;
             return revives * 1000 + GameRunData::Instance()->health * 100 +
                    static_cast<int>(GameLogic::Instance()->State());
         },
         1000 + 3 * 100 + static_cast<int>(GameState::AdsWait)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ADRewardTypeName(c.type)));
        AdsGame game;
        game.RunMs(1000.0);  // the boot's rewarded ad has loaded
        ASSERT_EQ(AdvertMgr::loadState(), 1);
        c.before();
        ASSERT_NE(c.measure(), c.paid);
        const int requests = LogEventDataCtrl::Instance()->Data().RequireAdCount;

        AdsGame::Ads()->UserChoseToWatchAd(c.type, c.amount);
        EXPECT_TRUE(AdsGame::OverlayUp());
        game.RunMs(AdsGame::kWholeAdMs);
        EXPECT_EQ(c.measure(), c.paid);
        // Long after: still the one payout, the overlay gone, no failure shown.
        game.RunMs(8000.0);
        EXPECT_EQ(c.measure(), c.paid);
        EXPECT_FALSE(AdsGame::OverlayUp());
        EXPECT_EQ(AdsGame::Toast(), "");
        EXPECT_EQ(AdsGame::Ads()->aDRewardType(), ADRewardType::None);
        EXPECT_EQ(LogEventDataCtrl::Instance()->Data().RequireAdCount, requests + 1);
        EXPECT_EQ(LogEventDataCtrl::Instance()->Data().SuccesADCount, 1);
        // The next ad is on its way for the next request.
        EXPECT_EQ(AdvertMgr::loadState(), 1);
    }
}

TEST(AdvertMgrTest, ASongUnlockedByAnAdOpensItsDownloadScreenAtOnce) {
    // From the song list (menus) and from the results screen's buttons.
    for (const auto& [type, state] : {std::pair{ADRewardType::Song, GameState::Wind},
                                      std::pair{ADRewardType::NextSong, GameState::Account},
                                      std::pair{ADRewardType::OverSong, GameState::Account}}) {
        SCOPED_TRACE(std::string(ADRewardTypeName(type)));
        AdsGame game;
        game.RunMs(1000.0);
        GameLogic::Instance()->SetState(state);
        LoadingMp3Ctrl::Instance()->CloseFrom();
        ASSERT_TRUE(PayAdReward(type, kLockedSong));
        // Before any answer of the server: the screen covers the menus and says it loads.
        LoadingMp3Ctrl* loading = LoadingMp3Ctrl::Instance();
        EXPECT_TRUE(loading->IsOpen);
        EXPECT_EQ(loading->ShowLoadingSongId, kLockedSong);
        EXPECT_EQ(loading->title, LoadingMp3Ctrl::LoadingText);
        EXPECT_EQ(BlockLogic::Instance()->ToPalyMp3Id, kLockedSong);
        loading->CloseFrom();
    }
}

TEST(AdvertMgrTest, CoinRewardsFlyInToTheCounterOnlyOutsideARun) {
    struct Case {
        ADRewardType type;
        GameState state;
        bool flies;
    };
    const Case cases[] = {
        {ADRewardType::Gold, GameState::Wind, true},
        {ADRewardType::EquipGold, GameState::Wind, true},
        {ADRewardType::SingIn, GameState::Wind, true},
        {ADRewardType::TitleGold, GameState::Wind, true},
        // The coin offer opened from the revive countdown: paid, but the run keeps its state.
        {ADRewardType::Gold, GameState::Died, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ADRewardTypeName(c.type)) + " in " + std::string(GameStateName(c.state)));
        AdsGame game;
        game.RunMs(1000.0);
        GameLogic::Instance()->SetState(c.state);
        const int before = Gold();
        AdsGame::Ads()->UserChoseToWatchAd(c.type, 100);
        bool flew = false;
        for (double ms = 0.0; ms < AdsGame::kWholeAdMs + 500.0; ms += 50.0) {
            game.RunMs(50.0);
            flew = flew || !UIGoldLogic::Instance()->goldList.empty();
        }
        EXPECT_EQ(flew, c.flies);
        EXPECT_GT(Gold(), before);  // paid at once, not when the coins land
        game.RunMs(4000.0);
        EXPECT_TRUE(UIGoldLogic::Instance()->goldList.empty());
        EXPECT_EQ(GameLogic::Instance()->State(), c.state);
    }
}

TEST(AdvertMgrTest, AnAdLoadedWhileTheOverlayWaitsIsShownAndItsTimeOutStopsWhenItOpens) {
    AdsGame game;
    // Asked for before the boot's ad has loaded: it shows as soon as it has.
    AdsGame::Ads()->UserChoseToWatchAd(ADRewardType::Gold, 100);
    game.RunMs(platform::StandInAds::kLoadMs + 300.0);
    EXPECT_TRUE(AdsGame::Service()->Presentation().fullScreen);
    EXPECT_TRUE(AdsGame::Ads()->RewardedAdOnScreen());
    // Past the overlay's 5 s the ad still plays: no failure, the overlay stays until paid.
    game.RunMs(5000.0 - platform::StandInAds::kLoadMs);
    EXPECT_TRUE(AdsGame::OverlayUp());
    EXPECT_EQ(AdsGame::Toast(), "");
    game.RunMs(AdsGame::kWholeAdMs);
    EXPECT_EQ(Gold(), 100);
    EXPECT_EQ(AdsGame::Toast(), "");
    EXPECT_EQ(LogEventDataCtrl::Instance()->Data().FailAdCount, 0);
}

TEST(AdvertMgrTest, AnAdThatFailsOrClosesEarlyPaysNothingAndClosesTheOverlay) {
    struct Case {
        platform::AdsFault fault;
        GameState state;
        const char* toast;
    };
    const Case cases[] = {
        {platform::AdsFault::Load, GameState::Wind, "Failed to load the AD"},
        {platform::AdsFault::Show, GameState::Died, "Failed to load the AD"},
        {platform::AdsFault::CloseEarly, GameState::Wind, ""},
        // Outside the menu, death and results states the toast is left out, but the overlay
        // still goes.
        {platform::AdsFault::Load, GameState::GoldRun, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(platform::AdsFaultName(c.fault)) + " in " +
                     std::string(GameStateName(c.state)));
        AdsGame game;
        GameLogic::Instance()->SetState(c.state);
        AdsGame::Service()->SetFault(c.fault);
        AdsGame::Ads()->InitAdvert(false);  // the boot's load again, under the fault
        game.RunMs(1000.0);
        const int gold = Gold();
        AdsGame::Ads()->UserChoseToWatchAd(ADRewardType::Gold, 100);
        // Within the overlay's 5 s time-out for every fault but the early close, which ends
        // on its close event.
        game.RunMs(c.fault == platform::AdsFault::CloseEarly ? 3000.0 : 1500.0);
        EXPECT_FALSE(AdsGame::OverlayUp());
        EXPECT_EQ(AdsGame::Toast(), c.toast);
        game.RunMs(AdsGame::kWholeAdMs);
        EXPECT_EQ(Gold(), gold);
        EXPECT_FALSE(AdsGame::OverlayUp());
        EXPECT_EQ(LogEventDataCtrl::Instance()->Data().FailAdCount, c.toast[0] != '\0' ? 1 : 0);
        EXPECT_EQ(LogEventDataCtrl::Instance()->Data().SuccesADCount, 0);
    }
}

TEST(AdvertMgrTest, AnEmptyUnitIdIsLoggedAndThePlayerSeesTheFailure) {
    ADSID* row = ADSMgr::Instance()->GetSingleData(0);
    ASSERT_NE(row, nullptr);
    const std::string unit = row->adsid;
    row->adsid = "   ";
    testing_support::LogCapture log;
    {
        AdsGame game;
        game.RunMs(1000.0);
        AdsGame::Ads()->UserChoseToWatchAd(ADRewardType::Gold, 100);
        game.RunMs(1500.0);
        EXPECT_EQ(AdsGame::Toast(), "Failed to load the AD");
        EXPECT_FALSE(AdsGame::OverlayUp());
        EXPECT_EQ(Gold(), 0);
    }
    row->adsid = unit;
    EXPECT_TRUE(log.Contains("the rewarded ad unit (csv/ADSID row 0) is empty"));
}

TEST(AdvertMgrTest, ThePlayerClosingTheAdWithItsButtonBeforeTheEndIsPaidNothing) {
    // Touches come through the headless backend, as a player's would.
    std::unique_ptr<platform::Backend> backend = platform::CreateHeadlessBackend();
    std::string error;
    ASSERT_TRUE(backend->Init(platform::BackendConfig{}, &error)) << error;
    platform::headless::ClearScript();
    AdsGame game;
    uint64_t frame = 0;
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            std::vector<platform::AppEvent> events;
            backend->BeginFrame(events);
            ++frame;
            game.Frames(1);
        }
    };
    frames(60);
    AdsGame::Ads()->UserChoseToWatchAd(ADRewardType::Gold, 100);
    frames(120);  // two seconds into the ad
    ASSERT_TRUE(AdsGame::Service()->Presentation().fullScreen);
    platform::headless::TapNode(frame + 1, "AdsStandIn/FullScreen/Card/Close");
    frames(3);
    EXPECT_FALSE(AdsGame::Service()->Presentation().fullScreen);
    EXPECT_FALSE(AdsGame::OverlayUp());
    frames(600);
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(AdsGame::Toast(), "");
    EXPECT_EQ(AdvertMgr::loadState(), 1);  // the next one is ready
    platform::headless::ClearScript();
}

TEST(AdvertMgrTest, ARevivePaidAfterTheRunLeftDiedRevivesNothing) {
    AdsGame game;
    game.RunMs(1000.0);
    GameLogic::Instance()->SetState(GameState::Died);
    GameRunData::Instance()->health = 0;
    AdsGame::Ads()->UserChoseToWatchAd(ADRewardType::ContinueGame, 0);
    game.RunMs(2000.0);
    // The ad plays: the revive countdown must stay frozen, whatever the overlay does.
    EXPECT_TRUE(AdsGame::Ads()->RewardedAdOnScreen());
    EXPECT_EQ(AdsGame::Ads()->stimulate(), AdsState::IsShown);
    // The offer went meanwhile (the run moved on to its results).
    GameLogic::Instance()->SetState(GameState::Account);
    game.RunMs(AdsGame::kWholeAdMs);
    EXPECT_EQ(GameRunData::Instance()->health, 0);
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::Account);
    EXPECT_FALSE(AdsGame::Ads()->RewardedAdOnScreen());
    EXPECT_FALSE(AdsGame::OverlayUp());
}

TEST(AdvertMgrTest, EventsFromTheServiceThreadArePaidOnlyByTheFrameStep) {
    AdsGame game;
    game.RunMs(1000.0);
    AdsGame::Ads()->UserChoseToWatchAd(ADRewardType::Gold, 100);
    // The overlay moves from its first frames.
    game.Frames(6);
    auto* view = AdsLoadViewCtrl::Instance()->GetAdsLoadView();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->SpinnerAngle(), 0.0f);
    game.RunMs(4000.0);
    EXPECT_TRUE(AdsGame::OverlayUp());  // the time-out stopped when the ad opened

    // The service reaches the ad's end on its own thread, between two frames.
    platform::AdEventThread& events = AdsGame::Service()->Events();
    events.AdvanceTo(events.Now() + 2000.0);
    events.Flush();
    EXPECT_EQ(AdsGame::Ads()->stimulate(), AdsState::GetReward);
    EXPECT_EQ(Gold(), 0);
    game.Frames(1);
    EXPECT_EQ(Gold(), 100);
    EXPECT_FALSE(AdsGame::OverlayUp());
}

TEST(AdvertMgrTest, TheInterstitialLeadsBackWhenClosedOrWhenItCannotShow) {
    struct Case {
        platform::AdsFault fault;
        AdsState after;
    };
    for (const Case& c :
         {Case{platform::AdsFault::None, AdsState::Close}, Case{platform::AdsFault::Show, AdsState::Close}}) {
        SCOPED_TRACE(std::string(platform::AdsFaultName(c.fault)));
        AdsGame game;
        game.RunMs(1000.0);  // the boot preloaded one
        AdsGame::Service()->SetFault(c.fault);
        ASSERT_TRUE(AdsGame::Ads()->WatchInterstitial(InterstitialRewardType::MainWnd));
        EXPECT_EQ(AdsGame::Ads()->interstitialRewardType(), InterstitialRewardType::MainWnd);
        game.RunMs(platform::StandInAds::kInterstitialMs + 500.0);
        EXPECT_EQ(AdsGame::Ads()->interstitialRewardType(), InterstitialRewardType::None);
        EXPECT_EQ(AdsGame::Ads()->interstitialState(), c.after);
        // Nothing is loaded now: the next try says so at once.
        EXPECT_FALSE(AdsGame::Ads()->WatchInterstitial(InterstitialRewardType::MainWnd));
    }
}

TEST(AdvertMgrTest, EverySecondRunGetsAnInterstitialReady) {
    AdsGame game;
    UserDataCtrl::Instance()->WriteNovice();  // past the tutorial, whose run does not count
    BlockLogic::ResetInstance();              // no runs yet in this process
    game.RunMs(1000.0);
    ASSERT_TRUE(AdsGame::Ads()->WatchInterstitial(InterstitialRewardType::None));  // the boot's, spent
    game.RunMs(platform::StandInAds::kInterstitialMs + 500.0);
    ASSERT_FALSE(AdsGame::Ads()->WatchInterstitial(InterstitialRewardType::None));
    BlockLogic::Instance()->GameStart();  // the first run: none asked for
    game.RunMs(1000.0);
    EXPECT_FALSE(AdsGame::Ads()->WatchInterstitial(InterstitialRewardType::None));
    BlockLogic::Instance()->GameStart();  // the second
    game.RunMs(1000.0);
    EXPECT_TRUE(AdsGame::Ads()->WatchInterstitial(InterstitialRewardType::None));
}

// A service that says yes to everything and never answers: an interstitial that never opens.
class SilentAds : public platform::AdsService {
  public:
    const char* Name() const override { return "silent"; }
    void Initialize() override { initialized_ = true; }
    bool IsInitialized() const override { return initialized_; }
    platform::AdHandle Create(platform::AdKind, std::string, platform::AdListener) override {
        return {++next_};
    }
    void Load(platform::AdHandle) override {}
    bool IsLoaded(platform::AdHandle) const override { return true; }
    void Show(platform::AdHandle) override {}
    void Hide(platform::AdHandle) override {}
    void Destroy(platform::AdHandle) override {}

  private:
    bool initialized_ = false;
    uint32_t next_ = 0;
};

TEST(AdvertMgrTest, AnInterstitialThatNeverOpensCountsAsClosedAfterFiveSeconds) {
    platform::InstallAdsService(std::make_unique<SilentAds>());
    AdsGame game;
    ASSERT_TRUE(AdsGame::Ads()->WatchInterstitial(InterstitialRewardType::MainWnd));
    game.RunMs(AdvertMgr::kInterstitialOpenMs - 100.0);
    EXPECT_EQ(AdsGame::Ads()->interstitialRewardType(), InterstitialRewardType::MainWnd);
    game.RunMs(200.0);
    EXPECT_EQ(AdsGame::Ads()->interstitialRewardType(), InterstitialRewardType::None);
    EXPECT_EQ(AdsGame::Ads()->interstitialState(), AdsState::Close);
}

TEST(AdvertMgrTest, ABannerFailureLeavesTheRewardedRequestAlone) {
    AdsGame game;
    game.RunMs(1000.0);
    AdsGame::Service()->SetFault(platform::AdsFault::Load);
    AdsGame::Ads()->WatchBanner();
    game.RunMs(1000.0);
    ASSERT_EQ(AdsGame::Ads()->bannerState(), AdsState::Fail);
    AdsGame::Service()->SetFault(platform::AdsFault::None);
    AdsGame::Ads()->UserChoseToWatchAd(ADRewardType::TitleGold, 100);
    EXPECT_TRUE(AdsGame::OverlayUp());
    EXPECT_EQ(AdsGame::Toast(), "");
    game.RunMs(AdsGame::kWholeAdMs);
    EXPECT_EQ(Gold(), 100);
    // Each kind keeps its own state: the rewarded ad's never touched the banner's.
    EXPECT_EQ(AdsGame::Ads()->bannerState(), AdsState::Fail);
}

TEST(AdvertMgrTest, TheBannerShowsAtTheBottomAndHides) {
    AdsGame game;
    AdsGame::Ads()->WatchBanner();
    game.RunMs(1000.0);
    EXPECT_TRUE(AdsGame::Ads()->bannerSuccess());
    EXPECT_TRUE(AdsGame::Service()->Presentation().bannerVisible);
    AdsGame::Ads()->HideBanner();
    EXPECT_FALSE(AdsGame::Service()->Presentation().bannerVisible);
    AdsGame::Ads()->WatchBanner();
    EXPECT_TRUE(AdsGame::Service()->Presentation().bannerVisible);
}

TEST(AdvertMgrTest, AnExcludedDeviceNeverStartsTheServiceAndItsRequestsTimeOut) {
    AdsGame game(/*excludedDevice=*/true);
    EXPECT_TRUE(AppSet::IsExcludedDevice);
    EXPECT_FALSE(AdsGame::Service()->IsInitialized());
    AdsGame::Ads()->UserChoseToWatchAd(ADRewardType::Gold, 100);
    EXPECT_TRUE(AdsGame::OverlayUp());
    EXPECT_FALSE(AdsGame::Ads()->WatchInterstitial(InterstitialRewardType::MainWnd));
    AdsGame::Ads()->WatchBanner();
    game.RunMs(4900.0);
    EXPECT_TRUE(AdsGame::OverlayUp());
    game.RunMs(200.0);
    EXPECT_FALSE(AdsGame::OverlayUp());
    EXPECT_EQ(AdsGame::Toast(), "Failed to load the AD");
    EXPECT_EQ(Gold(), 0);
    EXPECT_FALSE(AdsGame::Service()->Presentation().bannerVisible);
    EXPECT_EQ(LogEventDataCtrl::Instance()->Data().RequireAdCount, 0);
}

TEST(AdvertMgrTest, TheServiceReadsItsFaultFromTheDataFolder) {
    AdsGame game;
    std::ofstream(game.Game().DataFolder() / "cadence.cfg") << "ads_fault = load\n";
    AdsGame::Service()->Initialize();
    EXPECT_EQ(AdsGame::Service()->Fault(), platform::AdsFault::Load);
}

}  // namespace
