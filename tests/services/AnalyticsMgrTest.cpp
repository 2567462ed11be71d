/*
 * Sends events and coin changes through the game's own controllers and compares them with the
 * lines that reach the events file. Start-up is checked a frame at a time, since the service
 * answers later and not inside the call: first the dependency check, then the fetch of the remote
 * configuration. Manager, group and service are shared singletons, so tests that go through
 * several start-ups reset what they need before each one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/analytics/Analytics.h"
#include "platform/analytics/RemoteConfig.h"
#include "save/ABTestCtrl.h"
#include "save/LogEventDataCtrl.h"
#include "save/UserDataCtrl.h"
#include "services/AnalyticsMgr.h"
#include "tests/services/AnalyticsFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using analytics_test::AnalyticsTest;
using nlohmann::json;

// Counts only errors under the analytics tag; warnings, such as the one for a value sent as text,
// do not add to it.
size_t AnalyticsErrors(const testing_support::LogCapture& log) {
    size_t n = 0;
    for (const auto& record : log.Records()) {
        if (record.level == platform::LogLevel::Error && record.tag == "analytics") ++n;
    }
    return n;
}

// A parameter as the game passes it and the type and value expected in the file. In the braced
// rows the last number is the declared type: 1 goes out as int, 2 as double and 0 as string.
struct ParamCase {
    AnalyticsParam param;
    const char* sentType;
    json sentValue;
};

// The limits are tried from both sides: 9223372036854775807 is still an int, while one more no
// longer fits 64 bits and goes out as text with its digits intact. Spaces around a whole number
// are accepted, so " -42 " arrives as -42.
TEST_F(AnalyticsTest, EachParameterIsSentAsItsTypeInListOrder) {
    const std::vector<ParamCase> cases = {
        {AnalyticsParam::Text("Song_name", "Neon Rain"), "string", "Neon Rain"},
        {AnalyticsParam::Integer("Coin_cost_value", 300), "int", 300},
        {{"big", "9223372036854775807", 1}, "int", INT64_MAX},
        {{"padded", " -42 ", 1}, "int", -42},
        {{"ratio", "0.25", 2}, "double", 0.25},
        {{"exponent", "1e3", 2}, "double", 1000.0},
        {{"whole", "7", 0}, "string", "7"},
        // Values that are not what their type says arrive as text, with a warning.
        {{"fraction", "12.5", 1}, "string", "12.5"},
        {{"overflow", "9223372036854775808", 1}, "string", "9223372036854775808"},
        {{"empty", "", 1}, "string", ""},
        {{"word", "abc", 2}, "string", "abc"},
        {{"nan", "nan", 2}, "string", "nan"},
        {{"unknown type", "5", 7}, "string", "5"},
    };
    std::vector<AnalyticsParam> params;
    params.reserve(cases.size());
    for (const ParamCase& c : cases) params.push_back(c.param);

    testing_support::LogCapture log;
    AnalyticsMgr::Instance()->LoginEvent(AnalyticsEvent::Coin_cost, params);
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["kind"], "event");
    EXPECT_EQ(events[0]["name"], "Coin_cost");
    EXPECT_GT(events[0]["time"].get<int64_t>(), 1700000000);
    const json& sent = events[0]["params"];
    ASSERT_EQ(sent.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].param.paramName);
        EXPECT_EQ(sent[i]["name"], cases[i].param.paramName);
        // Checked apart from the value, because the JSON library counts 1000 and 1000.0 as equal
        // and the value alone would not tell int from double.
        EXPECT_EQ(sent[i]["type"], cases[i].sentType);
        EXPECT_EQ(sent[i]["value"], cases[i].sentValue);
    }
    // Six is the number of rows below the note in the table. The row "whole" is declared as text,
    // so its "7" is no mismatch and brings no warning.
    EXPECT_EQ(log.Count("is not a number; sent as text"), 6u);
}

// The coins go 0, 50, 30: the purchase of 100 is refused and adding 0 changes nothing, so only two
// totals are sent. With one event before and one after, that makes four lines. The totals are sent
// as text, the cost as a number.
TEST_F(AnalyticsTest, EventsAndCoinTotalsLandInTheOrderSent) {
    AnalyticsMgr* analytics = AnalyticsMgr::Instance();
    UserDataCtrl* profile = UserDataCtrl::Instance();
    analytics->LoginEvent(AnalyticsEvent::Reward_ads_click, AnalyticsParamName::Scenario,
                          AdScenario::Revival);
    profile->AddGold(50);
    EXPECT_TRUE(profile->Buy(20));
    EXPECT_FALSE(profile->Buy(100));  // too few coins: no change, no property
    profile->AddGold(0);              // no change either
    analytics->LoginEvent(AnalyticsEvent::Coin_cost,
                          {AnalyticsParam::Text(AnalyticsParamName::Coin_cost_type, CoinCostType::Revival),
                           AnalyticsParam::Integer(AnalyticsParamName::Coin_cost_value, 20)});

    const auto events = Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["name"], "Reward_ads_click");
    EXPECT_EQ(events[0]["params"], json::parse(R"([{"name":"Scenario","type":"string","value":"Revival"}])"));
    for (int i : {1, 2}) {
        EXPECT_EQ(events[i]["kind"], "user_property");
        EXPECT_EQ(events[i]["name"], "Coin_total");
    }
    EXPECT_EQ(events[1]["value"], "50");
    EXPECT_EQ(events[2]["value"], "30");
    EXPECT_EQ(events[3]["name"], "Coin_cost");
    EXPECT_EQ(events[3]["params"][1]["value"], 20);
}

// The count is changed in place between calls, so the value has to be worked out afresh each time
// and not kept from the first.
TEST_F(AnalyticsTest, NewguideIsTrueOnlyWhileExactlyOneSongWasPrepared) {
    for (auto [count, expected] : std::vector<std::pair<int, std::string_view>>{
             {0, "False"}, {1, "True"}, {2, "False"}, {50, "False"}}) {
        LogEventDataCtrl::Instance()->Data().playCount = count;
        EXPECT_EQ(AnalyticsMgr::NewguideValue(), expected) << count;
    }
}

// What the service will answer, the line the game should log for it and how many activations
// should follow.
struct FetchCase {
    platform::analytics::FetchStatus outcome;
    const char* logged;
    int activations;
};

// Start-up takes two frames: the first settles the dependency check and sends the fetch, the
// second brings the answer. The log line must be absent after the first and there exactly once
// after the second. Failure and Pending are logged as well but activate nothing, and neither
// counts as an error.
TEST_F(AnalyticsTest, StartUpFetchesTheRemoteConfigurationAndActivatesOnlyASuccess) {
    const std::vector<FetchCase> cases = {
        {platform::analytics::FetchStatus::Success, "___   Success   ___________AB ", 1},
        {platform::analytics::FetchStatus::Failure, "___   Failure   ___________AB ", 0},
        {platform::analytics::FetchStatus::Pending, "___   Pending   ___________AB ", 0},
    };
    for (const FetchCase& c : cases) {
        SCOPED_TRACE(c.logged);
        // The counters are compared with absolute values, so each case needs a service at zero.
        // The outcome is set after this reset, which would otherwise put it back to its start
        // setting.
        platform::analytics::ResetServiceForTest();
        AnalyticsMgr::ResetInstance();
        platform::analytics::SetFetchOutcomeForTest(c.outcome);
        testing_support::LogCapture log;
        AnalyticsMgr* analytics = AnalyticsMgr::Instance();
        analytics->InitAnalytics();
        // The service answers asynchronously: nothing is settled inside the call.
        EXPECT_FALSE(analytics->IsInit());
        EXPECT_EQ(platform::analytics::GetRemoteConfigInfo().fetchCount, 0);

        Frame();  // the dependency check passes; the fetch goes out
        EXPECT_TRUE(analytics->IsInit());
        const auto info = platform::analytics::GetRemoteConfigInfo();
        EXPECT_TRUE(info.defaultsSet);
        EXPECT_EQ(info.fetchCount, 1);
        EXPECT_EQ(info.lastCacheLifetimeSeconds, 0);
        EXPECT_FALSE(log.Contains(c.logged));

        Frame();  // the fetch completes
        EXPECT_EQ(log.Count(c.logged), 1u);
        EXPECT_EQ(platform::analytics::GetRemoteConfigInfo().activateCount, c.activations);
        EXPECT_EQ(AnalyticsErrors(log), 0u);
    }
}

// Two frames are run because a good start needs two to finish its fetch; a count of 0 after them
// means that no fetch was sent, not that it is still to come. Sending events does not depend on
// IsInit(), so the one below is still written.
TEST_F(AnalyticsTest, AFailedDependencyCheckIsAnErrorAndEventsStillGoOut) {
    platform::analytics::SetDependencyStatusForTest(
        platform::analytics::DependencyStatus::UnavailableUpdateRequired);
    testing_support::LogCapture log;
    AnalyticsMgr* analytics = AnalyticsMgr::Instance();
    analytics->InitAnalytics();
    Frame();
    Frame();
    EXPECT_FALSE(analytics->IsInit());
    EXPECT_EQ(AnalyticsErrors(log), 1u);
    EXPECT_TRUE(log.Contains("UnavailableUpdateRequired"));
    EXPECT_EQ(platform::analytics::GetRemoteConfigInfo().fetchCount, 0);

    analytics->LoginEvent(AnalyticsEvent::Game_home,
                          {AnalyticsParam::Text(AnalyticsParamName::Newguide, "False")});
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "Game_home");
}

// The name stored in the profile, the group read from it and the name the profile holds
// afterwards.
struct GroupCase {
    const char* stored;
    ABTest group;
    const char* rewritten;
};

// Names match by exact case: "Archive" is a group, "archive" is not and is replaced by
// "Undefined". The profile is marked as changed even when the stored name was good and stays the
// same.
TEST_F(AnalyticsTest, StartUpReadsTheTestGroupAndRewritesANameThatIsNoGroup) {
    const std::vector<GroupCase> cases = {
        {"Archive", ABTest::Archive, "Archive"},      {"SdxSg", ABTest::SdxSg, "SdxSg"},
        {"", ABTest::Undefined, "Undefined"},         {"archive", ABTest::Undefined, "Undefined"},
        {"Nonsense", ABTest::Undefined, "Undefined"},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.stored);
        UserDataCtrl* profile = UserDataCtrl::Instance();
        profile->data().abString = c.stored;
        // Cleared first, so that the flag found set at the end can only come from start-up.
        profile->dataChange = false;
        ABTestCtrl::ResetInstance();
        AnalyticsMgr::ResetInstance();
        AnalyticsMgr::Instance()->InitAnalytics();
        EXPECT_EQ(ABTestCtrl::Instance()->m_ABTest, c.group);
        EXPECT_EQ(profile->data().abString, c.rewritten);
        EXPECT_TRUE(profile->dataChange);
    }
}

// Each of the five rounds sends one event and one coin total, ten records in all, and none is lost
// while the file cannot be opened. The later event makes eleven, with the last total, 50, at index
// 9. The error is logged once, not once a round.
TEST_F(AnalyticsTest, AnEventsFileThatCannotBeWrittenIsLoggedOnceAndTheGameGoesOn) {
    const auto folder = platform::analytics::CurrentEventsFile().parent_path();
    // A plain file takes the folder's name, so the folder cannot be made and the events file
    // inside it cannot be opened.
    std::ofstream(folder) << "in the way";
    testing_support::LogCapture log;
    for (int i = 0; i < 5; ++i) {
        AnalyticsMgr::Instance()->LoginEvent(AnalyticsEvent::Game_start, AnalyticsParamName::Endless,
                                             "False");
        UserDataCtrl::Instance()->AddGold(10);
        platform::analytics::FlushEvents();
        Frame();
    }
    EXPECT_EQ(AnalyticsErrors(log), 1u);
    EXPECT_EQ(log.Count("cannot open the events file"), 1u);
    EXPECT_EQ(UserDataCtrl::Instance()->GetAllGold(), 50);
    // Saving the profile must still work while the events file is blocked; the cleared flag shows
    // that it did.
    UserDataCtrl::Instance()->WriteData();
    EXPECT_FALSE(UserDataCtrl::Instance()->dataChange);

    // Once the folder can be made, what waited is written, in order.
    std::filesystem::remove(folder);
    AnalyticsMgr::Instance()->LoginEvent(AnalyticsEvent::Game_out, AnalyticsParamName::Endless, "False");
    const auto events = Events();
    ASSERT_EQ(events.size(), 11u);
    EXPECT_EQ(events[0]["name"], "Game_start");
    EXPECT_EQ(events[9]["value"], "50");
    EXPECT_EQ(events[10]["name"], "Game_out");
    EXPECT_EQ(AnalyticsErrors(log), 1u);
}

// Uses no fixture, because the booted game brings its own data folder; the resets are therefore
// done by hand before and after.
TEST(AnalyticsBoot, TheBootStartsTheServiceAndFetchesTheRemoteConfiguration) {
    platform::analytics::ResetServiceForTest();
    AnalyticsMgr::ResetInstance();
    ABTestCtrl::ResetInstance();
    testing_support::LogCapture log;
    {
        // The inner block ends the game before the resets below, so the singletons are not taken
        // away while it still runs. The log is declared outside it and so also covers the boot.
        testing_support::BootedGame game;
        game.Frames(3);
        EXPECT_TRUE(AnalyticsMgr::Instance()->IsInit());
        EXPECT_EQ(platform::analytics::GetRemoteConfigInfo().fetchCount, 1);
        EXPECT_EQ(platform::analytics::GetRemoteConfigInfo().activateCount, 1);
        EXPECT_TRUE(log.Contains("___   Success   ___________AB "));
        EXPECT_EQ(UserDataCtrl::Instance()->data().abString, "Undefined");
        EXPECT_TRUE(LogEventDataCtrl::Instance()->IsLoaded());
        EXPECT_EQ(platform::analytics::CurrentEventsFile().parent_path().parent_path(), game.DataFolder());
    }
    platform::analytics::ResetServiceForTest();
    AnalyticsMgr::ResetInstance();
    ABTestCtrl::ResetInstance();
}

}  // namespace
