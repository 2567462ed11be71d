// The daily sign-in: one claim per local day in any zone, the seven-day ladder, skipped days,
// a clock set back, a damaged record, the coin fly-in and the doubled claim by ad.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/Country.h"
#include "config/LanguageMgr.h"
#include "frame/AppLayers.h"
#include "frame/MessageCtrl.h"
#include "platform/ads/StandInAds.h"
#include "platform/render/TextLayout.h"
#include "platform/scene/Node.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"
#include "player/Equip.h"
#include "player/PreviewEquip.h"
#include "save/UserDataCtrl.h"
#include "services/AdvertMgr.h"
#include "services/AnalyticsNames.h"
#include "tests/economy/SingInFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// Zone offsets are minutes east of UTC: 540 for Tokyo, -300 for New York. They are fixed, so no
// daylight saving shifts the dates below.
constexpr int kUtc = 0;
constexpr int kTokyo = 9 * 60;
constexpr int kNewYork = -5 * 60;

using platform::DateTime;
using shop_test::ShopGame;
using signin_test::LocalZone;
using signin_test::SingInGame;

constexpr double kLandMs = 4000.0;  // a coin fly-in has landed and the screen has closed

// Noon unless a test names the hour, which keeps dates well away from midnight where the time
// doesn't matter.
DateTime At(int year, int month, int day, int hour = 12, int minute = 0) {
    return DateTime{year, month, day, hour, minute, 0};
}

// Goes through Unix seconds so that month and year ends carry over by themselves. Adding 86400 per
// day keeps the local hour because the tests' zones have fixed offsets: 1 December 20:00 plus 4
// days is 5 December 20:00.
DateTime DaysAfter(const DateTime& from, int days) {
    return platform::LocalDateTime(signin_test::LocalSeconds(from) + int64_t{days} * 86400);
}

// Picks the coin-gain events whose JSON text contains the sign-in type anywhere, so the check
// doesn't depend on the field that holds it. The order of the events is kept.
std::vector<nlohmann::json> SingInGains() {
    std::vector<nlohmann::json> found;
    for (auto& e : ShopGame::Events(std::string(AnalyticsEvent::Coin_gain))) {
        if (e.dump().find(std::string(CoinGainType::Singin)) != std::string::npos) found.push_back(e);
    }
    return found;
}

// Day 7 is a finished cycle: if a claim is due, the ladder restarts at day 1 with no marks,
// otherwise the seven marks stay. Values outside 0 to 7 read the same way as 7. Day 0 has no marks
// in either case.
TEST(SingInRules, StoredDayIsReadIntoTheCycle) {
    struct Case {
        // The expected next day, then the marks with a claim due and with none due.
        int day, next, marksDue, marksNotDue;
    };
    const Case cases[] = {
        {7, 1, 0, 7}, {0, 1, 0, 0},  {1, 2, 1, 1}, {3, 4, 3, 3},
        {6, 7, 6, 6}, {-1, 1, 0, 7}, {8, 1, 0, 7}, {99, 1, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(SingInViewCtrl::NextDay(c.day), c.next);
        EXPECT_EQ(SingInViewCtrl::MaskCount(true, c.day), c.marksDue);
        EXPECT_EQ(SingInViewCtrl::MaskCount(false, c.day), c.marksNotDue);
    }
}

TEST(SingInRules, DueOncePerLocalDayInEveryZoneAndOnceAfterAClaimDatedAhead) {
    // One game serves all the cases; each overwrites the claim time and the clock.
    SingInGame game;
    struct Case {
        const char* what;
        int zone;
        DateTime claimed;
        DateTime now;
        bool due;
    };
    const Case cases[] = {
        {"same day, UTC", kUtc, At(2026, 12, 1, 10), At(2026, 12, 1, 23, 59), false},
        {"next day, UTC", kUtc, At(2026, 12, 1, 10), At(2026, 12, 2, 0, 0), true},
        // Nine hours ahead: local midnight comes while the UTC date is still the claim's.
        {"ahead, same day", kTokyo, At(2026, 12, 1, 23, 30), At(2026, 12, 1, 23, 59), false},
        {"ahead, past local midnight", kTokyo, At(2026, 12, 1, 23, 30), At(2026, 12, 2, 0, 10), true},
        // Five hours behind: the UTC date moves on at 19:00 local, the local date does not.
        {"behind, UTC date already next", kNewYork, At(2026, 12, 1, 20), At(2026, 12, 1, 23), false},
        {"behind, past local midnight", kNewYork, At(2026, 12, 1, 20), At(2026, 12, 2, 0, 30), true},
        {"end of month", kUtc, At(2026, 1, 31, 22), At(2026, 2, 1, 0, 1), true},
        {"end of year", kNewYork, At(2026, 12, 31, 22), At(2027, 1, 1, 0, 1), true},
        // A clock set back on the claim's own date: no new day.
        {"back hours", kTokyo, At(2026, 12, 15, 20), At(2026, 12, 15, 8), false},
        // A claim dated after today (made while the clock was ahead) counts as yesterday's,
        // so the sign-in is not locked until that date.
        {"claimed a month ahead", kUtc, At(2026, 12, 15), At(2026, 11, 20), true},
        {"claimed years ahead", kNewYork, At(2031, 6, 1), At(2026, 12, 20), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before the two lines below, which read their dates in the current zone. It
        // ends with each pass and takes the pinned clock with it.
        LocalZone zone(c.zone);
        SingInGame::Record().lastSingInTime = signin_test::LocalSeconds(c.claimed);
        signin_test::SetLocalNow(c.now);
        // The local calendar date decides, not the hours passed. In Tokyo, 23:30 to 00:10 is only
        // 40 minutes and a claim is due; 10:00 to 23:59 on one date is nearly 14 hours and none
        // is.
        EXPECT_EQ(SingInViewCtrl::CanSingIn(), c.due);
    }
    // A new player may claim at once, whatever the zone.
    for (int z : {kUtc, kTokyo, kNewYork}) {
        LocalZone zone(z);
        // A default record is what a new player has. The previous case's claim time would
        // otherwise carry over.
        SingInGame::Record() = SingInData{};
        // Five past midnight in Tokyo is still 15:05 of the day before in UTC, so a check by UTC
        // date would see another day here.
        signin_test::SetLocalNow(At(2026, 12, 1, 0, 5));
        EXPECT_TRUE(SingInViewCtrl::CanSingIn()) << z;
    }
}

TEST(SingInTest, ClaimPaysWhenTheCoinsLandOnceAndClosesTheScreen) {
    // Declared before the game, so it is destroyed after it: the game shuts down with the zone and
    // clock still pinned.
    LocalZone zone(kTokyo);
    SingInGame s;
    const DateTime now = At(2026, 12, 1, 23, 30);
    signin_test::SetLocalNow(now);
    s.OpenSingIn();
    ASSERT_TRUE(SingInGame::Open());
    EXPECT_TRUE(SingInGame::Claimable());
    EXPECT_EQ(SingInGame::Marked(), 0);

    const int before = ShopGame::Gold();
    s.game().Tap("TipsUIRoot/SingIn/bg/Claim");
    MessageSend::Send(SingInMes::ClaimClick);  // a second tap while the coins fly
    // Neither coins nor record change at the tap; both wait for the landing. The untouched record
    // of a new player holds day 7, which makes the first claim day 1.
    EXPECT_EQ(ShopGame::Gold(), before);
    EXPECT_EQ(SingInGame::Record().day, 7);
    s.game().RunMs(kLandMs);

    // 50 once, although two claims were sent: the second, made during the flight, must not pay.
    EXPECT_EQ(ShopGame::Gold(), before + 50);
    EXPECT_EQ(SingInGame::Record().day, 1);
    // The time stored is the pinned clock's, which stands still while the game's frames run.
    EXPECT_EQ(SingInGame::Record().lastSingInTime, signin_test::LocalSeconds(now));
    EXPECT_FALSE(SingInGame::Open());
    const auto gains = SingInGains();
    ASSERT_EQ(gains.size(), 1u);
    EXPECT_NE(gains[0].dump().find("50"), std::string::npos);

    // Later the same day: the day stays marked and a claim changes nothing.
    signin_test::SetLocalNow(At(2026, 12, 1, 23, 50));
    s.OpenSingIn();
    EXPECT_FALSE(SingInGame::Claimable());
    EXPECT_EQ(SingInGame::Marked(), 1);
    // Sent as messages because the buttons are hidden now. The claim must be refused by the rules
    // too, not just by the missing buttons.
    MessageSend::Send(SingInMes::ClaimClick);
    MessageSend::Send(SingInMes::SingInDoubleClick);
    s.game().RunMs(kLandMs);
    EXPECT_EQ(ShopGame::Gold(), before + 50);
    EXPECT_EQ(SingInGame::Record().day, 1);
    // The refresh message shows the state it is given.
    MessageSend::Send(SingInMes::RefeshSingIn, {true});
    // The buttons appear although today's claim is made: the message's flag decides, and the date
    // is not checked again.
    EXPECT_TRUE(SingInGame::Claimable());
    MessageSend::Send(SingInMes::RefeshSingIn, {false});
    EXPECT_FALSE(SingInGame::Claimable());

    s.game().Tap("TipsUIRoot/SingIn/bg/Close");
    s.game().RunMs(600.0);
    EXPECT_FALSE(SingInGame::Open());
}

// Whether the weapon on the menu stand is drawn.
bool StandShown() {
    // Instance() would make the preview, so HasInstance() is asked first. No preview, no weapon or
    // no root node all count as not shown.
    const Equip* e = PreviewEquip::HasInstance() ? PreviewEquip::Instance()->NowEquip : nullptr;
    // Being drawn is judged by the layer of the weapon's root, not by whether the node is active.
    return e && e->Root() && e->Root()->Layer() == AppLayers::Effect2D;
}

TEST(SingInTest, AClaimMadeWithTheClockYearsAheadLeavesOneClaimOnceTheClockIsRight) {
    LocalZone zone(kUtc);
    SingInGame s;
    // Must be in place before the screen opens, since the line looked for below is written when
    // the claim date is read.
    testing_support::LogCapture log;
    // Claimed on day 3 while the device said 2031; the clock is right again in 2026.
    SingInGame::Record().day = 3;
    SingInGame::Record().lastSingInTime = signin_test::LocalSeconds(At(2031, 6, 1));
    const DateTime now = At(2026, 12, 1, 9);
    signin_test::SetLocalNow(now);
    s.OpenSingIn();
    ASSERT_TRUE(SingInGame::Claimable());
    EXPECT_TRUE(log.Contains("after today: counted as yesterday's"));

    const int before = ShopGame::Gold();
    s.game().Tap("TipsUIRoot/SingIn/bg/Claim");
    s.game().RunMs(kLandMs);
    // After day 3 comes day 4, worth 100. The wrong clock costs the player no progress on the
    // ladder.
    EXPECT_EQ(ShopGame::Gold(), before + 100);
    EXPECT_EQ(SingInGame::Record().day, 4);
    // The claim replaces the 2031 date with the right one, so from here on the ordinary
    // one-per-day rule applies.
    EXPECT_EQ(SingInGame::Record().lastSingInTime, signin_test::LocalSeconds(now));
    // One claim: the next is due the next day, as after any claim.
    EXPECT_FALSE(SingInViewCtrl::CanSingIn());
    // Only about 15 hours after the claim at 9:00, but a new local date.
    signin_test::SetLocalNow(At(2026, 12, 2, 0, 1));
    EXPECT_TRUE(SingInViewCtrl::CanSingIn());
}

TEST(SingInTest, ClosingBringsTheStandWeaponBackOnlyOnTheShopPage) {
    for (const bool onShop : {true, false}) {
        SCOPED_TRACE(onShop ? "shop page" : "song page");
        SingInGame s;
        // The shop is opened in both cases, so the stand has a weapon that can be shown. On the
        // song page it is closed again before the sign-in opens.
        s.game().OpenShop();
        ASSERT_TRUE(StandShown());
        if (!onShop) s.game().CloseShop();
        s.OpenSingIn();
        // While the sign-in is open the weapon is hidden on either page; the page matters only
        // when the screen closes.
        EXPECT_FALSE(StandShown());
        s.game().Tap("TipsUIRoot/SingIn/bg/Close");
        s.game().RunMs(600.0);
        ASSERT_FALSE(SingInGame::Open());
        EXPECT_EQ(StandShown(), onShop);
    }
}

TEST(SingInTest, LadderClimbsToThreeHundredWrapsToFiftyAndSurvivesSkippedDays) {
    LocalZone zone(kNewYork);
    SingInGame s;
    struct Step {
        int daysLater;  // since the previous claim
        int marksBefore;
        int coins;
    };
    // The claims fall on 1, 2, 3, 7, 8, 9, 10, 11 and 13 December. The four-day gap still finds
    // three marks and pays day 4, so skipped days neither reset the ladder nor move it on. The
    // eighth claim starts a new cycle with no marks.
    const Step steps[] = {
        {0, 0, 50},  {1, 1, 50},  {1, 2, 100}, {4, 3, 100}, {1, 4, 200},
        {1, 5, 200}, {1, 6, 300}, {1, 0, 50},  {2, 1, 50},
    };
    DateTime day = At(2026, 12, 1, 20);
    int expectedDay = 0;
    for (const Step& step : steps) {
        // Counted from the previous claim, not from the first, so the steps add up.
        day = DaysAfter(day, step.daysLater);
        SCOPED_TRACE(testing::Message() << day.month << "-" << day.day);
        signin_test::SetLocalNow(day);
        s.OpenSingIn();
        ASSERT_TRUE(SingInGame::Claimable());
        EXPECT_EQ(SingInGame::Marked(), step.marksBefore);
        const int before = ShopGame::Gold();
        MessageSend::Send(SingInMes::ClaimClick);
        s.game().RunMs(kLandMs);
        EXPECT_EQ(ShopGame::Gold(), before + step.coins);
        // Runs 1 to 7 and then back to 1: 0 % 7 + 1 = 1, 6 % 7 + 1 = 7, 7 % 7 + 1 = 1.
        expectedDay = expectedDay % 7 + 1;
        EXPECT_EQ(SingInGame::Record().day, expectedDay);
        EXPECT_FALSE(SingInGame::Open());
    }
}

TEST(SingInTest, StoredDayOutsideTheCycleStartsTheLadderAgain) {
    LocalZone zone(kUtc);
    SingInGame s;
    // 12 lies outside the cycle and counts as a finished one: no marks, 50 coins for day 1, and a
    // stored day of 1, not 13.
    SingInGame::Record().day = 12;
    SingInGame::Record().lastSingInTime = signin_test::LocalSeconds(At(2026, 11, 30));
    signin_test::SetLocalNow(At(2026, 12, 1));
    s.OpenSingIn();
    EXPECT_TRUE(SingInGame::Claimable());
    EXPECT_EQ(SingInGame::Marked(), 0);
    const int before = ShopGame::Gold();
    MessageSend::Send(SingInMes::ClaimClick);
    s.game().RunMs(kLandMs);
    EXPECT_EQ(ShopGame::Gold(), before + 50);
    EXPECT_EQ(SingInGame::Record().day, 1);
}

TEST(SingInTest, DoubledClaimIsPaidOnlyWhenTheAdPays) {
    LocalZone zone(kUtc);
    SingInGame s;
    SingInGame::Record().day = 3;  // the next claim is day 4: 100 coins, 200 doubled
    SingInGame::Record().lastSingInTime = signin_test::LocalSeconds(At(2026, 11, 30));
    signin_test::SetLocalNow(At(2026, 12, 1));
    const int before = ShopGame::Gold();
    for (platform::AdsFault fault :
         {platform::AdsFault::Load, platform::AdsFault::Show, platform::AdsFault::CloseEarly}) {
        SCOPED_TRACE(std::string(platform::AdsFaultName(fault)));
        // The fault is set before the ad is loaded again, because the ad from the boot was loaded
        // without it.
        platform::InstalledStandIn()->SetFault(fault);
        AdvertMgr::Instance()->InitAdvert(false);  // loaded again under the fault
        s.game().RunMs(1000.0);
        s.OpenSingIn();
        s.game().Tap("TipsUIRoot/SingIn/bg/Double");
        // Waits well past the ad, so that a payment arriving late would be caught too.
        s.game().RunMs(ShopGame::WholeAdMs() + 6000.0);
        EXPECT_EQ(ShopGame::Gold(), before);
        // A failed ad uses up nothing: day and date stay, and the claim is still due for the next
        // try.
        EXPECT_EQ(SingInGame::Record().day, 3);
        EXPECT_TRUE(SingInViewCtrl::CanSingIn());
        // The next fault gets a new screen, not one left waiting by the failed ad.
        signin_test::RetireSingIn();
    }
    EXPECT_TRUE(SingInGains().empty());

    platform::InstalledStandIn()->SetFault(platform::AdsFault::None);
    // The last fault still governs what was loaded, so the ad is loaded afresh once the fault is
    // lifted.
    AdvertMgr::Instance()->InitAdvert(false);
    s.game().RunMs(1000.0);
    s.OpenSingIn();
    s.game().Tap("TipsUIRoot/SingIn/bg/Double");
    s.game().RunMs(ShopGame::WholeAdMs() + 2000.0);
    EXPECT_EQ(ShopGame::Gold(), before + 200);
    // Doubling applies to the coins alone; the ladder moves one day, from 3 to 4.
    EXPECT_EQ(SingInGame::Record().day, 4);
    EXPECT_FALSE(SingInViewCtrl::CanSingIn());
    EXPECT_FALSE(SingInGame::Open());
    const auto gains = SingInGains();
    // One event carrying the full 200, not two of 100.
    ASSERT_EQ(gains.size(), 1u);
    EXPECT_NE(gains[0].dump().find("200"), std::string::npos);
}

TEST(SingInTest, EveryTextFitsItsRectangleInEveryLanguage) {
    SingInGame s;
    const Country countries[] = {
        Country::Arabic,       Country::Chinese,    Country::English,   Country::French,     Country::German,
        Country::Hungarian,    Country::Indonesian, Country::Italian,   Country::Japanese,   Country::Korean,
        Country::Polish,       Country::Portuguese, Country::Romanian,  Country::Belarusian, Country::Spanish,
        Country::Thailanguage, Country::Turkish,    Country::Ukrainian, Country::Vietnamese, Country::Farsi,
        Country::BahasaMelayu,
    };
    for (Country country : countries) {
        SCOPED_TRACE(static_cast<int>(country));
        LanguageMgr::Instance()->SetCountry(country);
        s.OpenSingIn();
        const SingInView* view = SingInGame::View();
        ASSERT_TRUE(view && view->Ui());
        std::vector<platform::Text*> texts;
        view->Ui()->GetComponentsInChildren(texts);
        ASSERT_GE(texts.size(), 17u);  // title, two buttons, seven days and their coins
        for (const platform::Text* t : texts) {
            const auto* rect = t->GetNode() ? t->GetNode()->GetComponent<platform::RectTransform>() : nullptr;
            ASSERT_TRUE(rect);
            const glm::vec2 box = rect->Size();
            const platform::TextLayout& layout = t->Layout(box, 1.0f);
            // A character the font lacks could still fit the box, so glyphs are checked apart from
            // the size.
            EXPECT_FALSE(layout.missingGlyphs) << t->text;
            EXPECT_LE(layout.size.x, box.x + 0.5f) << t->text;
            EXPECT_LE(layout.size.y, box.y + 0.5f) << t->text;
            // A long text could fit by wrapping; here each one must stay on a single line.
            EXPECT_EQ(layout.lineCount, 1) << t->text;
        }
        // The next country gets a newly built screen, so its texts are made in that language.
        signin_test::RetireSingIn();
    }
    // The language manager is shared, so it is set back to English rather than left on the last
    // country of the table.
    LanguageMgr::Instance()->SetCountry(Country::English);
}

}  // namespace
