// The stand-in ads service: what each fault setting answers, closing early, the threads its
// events come on, and the placeholder it shows.

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdPlaceholder.h"
#include "platform/ads/AdsSettings.h"
#include "platform/ads/StandInAds.h"
#include "platform/net/NetSettings.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/Text.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::AdEvent;
using platform::AdKind;
using platform::AdsFault;
using platform::StandInAds;

// Records what a listener is told, and on which thread.
struct Recorder {
    // Guards the three vectors below, which the service's thread fills while the test thread may
    // be reading.
    std::mutex mutex;
    std::vector<AdEvent> events;
    std::vector<std::string> messages;
    std::vector<std::thread::id> threads;

    platform::AdListener Listener() {
        // The lambda holds a bare pointer to this Recorder, so the Recorder must outlive every
        // event its ad can still send.
        return [this](AdEvent e, const std::string& message) {
            std::lock_guard lock(mutex);
            events.push_back(e);
            messages.push_back(message);
            threads.push_back(std::this_thread::get_id());
        };
    }
    // Returns a copy taken under the lock, so callers can compare it without holding the mutex.
    std::vector<AdEvent> Events() {
        std::lock_guard lock(mutex);
        return events;
    }
};

// Gives each test its own service, clocked by hand. The scene graph is shared by the process, so
// it is cleared on both sides to keep one test's placeholder nodes out of the next.
class StandInTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::SceneGraph::Instance().Clear(); }
    void TearDown() override { platform::SceneGraph::Instance().Clear(); }

    // Moves the service time on by `ms` and waits for what fell due.
    void Run(double ms) {
        // AdvanceTo takes an absolute time, so the steps are summed: Run(1000) and then Run(1)
        // advance the service to 1000 and then to 1001.
        now += ms;
        ads.AdvanceTo(now);
    }
    // Returns the handle once the load has been answered, which is not always with success: under
    // AdsFault::Load, or before Initialize, the recorder holds FailedToLoad and the ad cannot be
    // shown.
    platform::AdHandle LoadedAd(AdKind kind, Recorder& rec) {
        platform::AdHandle ad = ads.Create(kind, "unit-1", rec.Listener());
        ads.Load(ad);
        Run(StandInAds::kLoadMs);
        return ad;
    }

    StandInAds ads{StandInAds::Clock::Game};
    double now = 0.0;
};

TEST_F(StandInTest, EachFaultSettingAnswersARewardedAdItsOwnWay) {
    struct Case {
        AdsFault fault;
        std::vector<AdEvent> expected;
    };
    // The lists are compared whole, so order and repeats count. An early close differs from a
    // normal run only by the missing EarnedReward.
    const Case cases[] = {
        {AdsFault::None, {AdEvent::Loaded, AdEvent::Opening, AdEvent::EarnedReward, AdEvent::Closed}},
        {AdsFault::Load, {AdEvent::FailedToLoad}},
        {AdsFault::Show, {AdEvent::Loaded, AdEvent::FailedToShow}},
        {AdsFault::CloseEarly, {AdEvent::Loaded, AdEvent::Opening, AdEvent::Closed}},
    };
    ads.Initialize();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(platform::AdsFaultName(c.fault)));
        ads.SetFault(c.fault);
        Recorder rec;
        platform::AdHandle ad = LoadedAd(AdKind::Rewarded, rec);
        // Under the Load fault there is nothing to show, and calling Show anyway would add a
        // FailedToShow that the expected list does not have.
        if (ads.IsLoaded(ad)) ads.Show(ad);
        // Covers the whole showing: play time, the linger before the ad closes itself, and a
        // second to spare for anything sent late.
        Run(StandInAds::kRewardedMs + StandInAds::kLingerMs + 1000.0);
        EXPECT_EQ(rec.Events(), c.expected);
        EXPECT_FALSE(ads.Presentation().fullScreen);
        // Every answer came from the service's thread, as a real service's do.
        for (std::thread::id t : rec.threads) EXPECT_NE(t, std::this_thread::get_id());
        // The service lives on into the next case but rec does not, so the ad is destroyed while
        // its listener's target still exists.
        ads.Destroy(ad);
    }
}

TEST_F(StandInTest, TheRewardComesOnlyAtTheEndAndClosingBeforeItEarnsNothing) {
    ads.Initialize();
    Recorder early;
    platform::AdHandle ad = LoadedAd(AdKind::Rewarded, early);
    ads.Show(ad);
    // Stops 100 ms short of the reward, the ad still on screen.
    Run(StandInAds::kRewardedMs - 100.0);
    EXPECT_TRUE(ads.Presentation().fullScreen);
    EXPECT_TRUE(ads.CloseShownAd());
    // Runs far beyond the moment the reward would have come, proving that closing cancelled it
    // rather than merely getting ahead of it.
    Run(10000.0);
    EXPECT_EQ(early.Events(), (std::vector<AdEvent>{AdEvent::Loaded, AdEvent::Opening, AdEvent::Closed}));
    EXPECT_FALSE(ads.CloseShownAd());  // nothing is on screen any more
    EXPECT_FALSE(ads.IsLoaded(ad));    // a shown ad is spent

    // Closed by the player after its end: one reward, one close.
    Recorder watched;
    platform::AdHandle second = LoadedAd(AdKind::Rewarded, watched);
    ads.Show(second);
    // Stops exactly at the end of play: the reward is earned, but the ad stays up for kLingerMs,
    // so it can still be closed by hand. The long run afterwards shows that the automatic close
    // does not send a second Closed.
    Run(StandInAds::kRewardedMs);
    EXPECT_TRUE(ads.Presentation().rewardEarned);
    EXPECT_TRUE(ads.CloseShownAd());
    Run(10000.0);
    EXPECT_EQ(watched.Events(), (std::vector<AdEvent>{AdEvent::Loaded, AdEvent::Opening,
                                                      AdEvent::EarnedReward, AdEvent::Closed}));
}

TEST_F(StandInTest, LoadsThatCannotWorkFailWithAReason) {
    Recorder uninitialised;
    platform::AdHandle before = ads.Create(AdKind::Rewarded, "unit-1", uninitialised.Listener());
    // Loaded before Initialize on purpose. Initialising on the next line, before any time passes,
    // does not rescue this load.
    ads.Load(before);
    ads.Initialize();
    Recorder empty;
    platform::AdHandle blank = ads.Create(AdKind::Interstitial, "", empty.Listener());
    ads.Load(blank);
    Recorder gone;
    platform::AdHandle destroyed = ads.Create(AdKind::Banner, "unit-3", gone.Listener());
    ads.Load(destroyed);
    // Destroyed while its load is still pending, so the answer due at kLoadMs has to be dropped.
    ads.Destroy(destroyed);
    // One step brings all three loads to their due time.
    Run(StandInAds::kLoadMs);

    EXPECT_EQ(uninitialised.Events(), std::vector<AdEvent>{AdEvent::FailedToLoad});
    EXPECT_EQ(empty.Events(), std::vector<AdEvent>{AdEvent::FailedToLoad});
    EXPECT_EQ(empty.messages, std::vector<std::string>{"empty unit id"});
    EXPECT_TRUE(gone.Events().empty());  // nothing arrives after Destroy

    // Showing what has not loaded fails; it does not open.
    Recorder notLoaded;
    platform::AdHandle cold = ads.Create(AdKind::Rewarded, "unit-1", notLoaded.Listener());
    ads.Show(cold);
    Run(1.0);
    EXPECT_EQ(notLoaded.Events(), std::vector<AdEvent>{AdEvent::FailedToShow});
}

TEST_F(StandInTest, TheConfigFileChoosesTheFault) {
    struct Case {
        const char* text;
        AdsFault expected;
    };
    // Besides the plain form, these cover a commented-out line, no spaces around the equals sign,
    // a carriage return, padding and another key. In the last case the later line wins: load is
    // read first, then replaced by none.
    const Case cases[] = {
        {"ads_fault = load\n", AdsFault::Load},
        {"# ads_fault = load\nads_fault=show\r\n", AdsFault::Show},
        {"cdn_host = x\n  ads_fault =  close_early  \n", AdsFault::CloseEarly},
        {"ads_fault = sometimes\n", AdsFault::None},  // unknown: logged, kept
        {"ads_fault = load\nads_fault = none\n", AdsFault::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Fresh for each case, so the unknown value leaves the default, None.
        platform::AdsSettings settings;
        platform::ParseAdsConfig(c.text, settings);
        EXPECT_EQ(settings.fault, c.expected);
    }
    // Created after the loop, which has already parsed the same unknown value, so the message must
    // come from the parse below.
    testing_support::LogCapture log;
    // Starts from Show because None is the default: only a different value can tell "kept" from
    // "reset".
    platform::AdsSettings kept{AdsFault::Show};
    platform::ParseAdsConfig("ads_fault = sometimes", kept);
    EXPECT_EQ(kept.fault, AdsFault::Show);
    EXPECT_TRUE(log.Contains("ads_fault 'sometimes'"));

    // The file is shared with the network settings, whose check must not call the key unknown.
    EXPECT_TRUE(platform::CheckNetConfig("ads_fault = load\n").empty());

    testing_support::TempDir dir;
    EXPECT_EQ(platform::ReadAdsSettings(dir.Path() / "cadence.cfg").fault, AdsFault::None);  // no file
    std::ofstream(dir.Path() / "cadence.cfg") << "ads_fault = close_early\n";
    EXPECT_EQ(platform::ReadAdsSettings(dir.Path() / "cadence.cfg").fault, AdsFault::CloseEarly);
}

TEST_F(StandInTest, ThePlaceholderCoversTheScreenAndItsButtonClosesTheAd) {
    ads.Initialize();
    Recorder rec;
    platform::AdHandle ad = LoadedAd(AdKind::Rewarded, rec);
    ads.UpdatePlaceholder();
    EXPECT_EQ(ads.PlaceholderRoot(), nullptr);  // nothing shown yet, nothing made

    ads.Show(ad);
    Run(1000.0);
    ads.UpdatePlaceholder();
    platform::Node* root = ads.PlaceholderRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->ActiveSelf());
    platform::Node* full = root->Find("FullScreen");
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(full->ActiveSelf());
    EXPECT_FALSE(root->Find("Banner")->ActiveSelf());
    auto* countdown = root->Find("FullScreen/Card/Countdown")->GetComponent<platform::Text>();
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->text, "Reward in 4 s");

    auto* close = full->Find("Card/Close")->GetComponent<platform::Button>();
    ASSERT_NE(close, nullptr);
    close->onClick.Invoke();
    Run(1.0);
    ads.UpdatePlaceholder();
    // For a moment a clear shield takes the touches, so a second tap on the close button
    // reaches nothing of the game; then the overlay goes.
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_TRUE(full->ActiveSelf());
    EXPECT_TRUE(full->GetComponent<platform::Image>()->raycastTarget);
    EXPECT_EQ(full->GetComponent<platform::Image>()->color.a, 0.0f);
    EXPECT_FALSE(full->Find("Card")->ActiveSelf());
    Run(platform::AdPlaceholder::kTapShieldMs);
    ads.UpdatePlaceholder();
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_EQ(rec.Events(), (std::vector<AdEvent>{AdEvent::Loaded, AdEvent::Opening, AdEvent::Closed}));

    // The banner strip shows once loaded, and goes when hidden.
    Recorder bannerRec;
    platform::AdHandle banner = LoadedAd(AdKind::Banner, bannerRec);
    ads.UpdatePlaceholder();
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_TRUE(root->Find("Banner")->ActiveSelf());
    EXPECT_FALSE(full->ActiveSelf());
    ads.Hide(banner);
    ads.UpdatePlaceholder();
    EXPECT_FALSE(root->ActiveSelf());
}

}  // namespace
