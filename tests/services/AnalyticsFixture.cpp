/*
 * Resets the analytics service, its manager and the test group around each test, inside the base
 * fixture's own set-up and tear-down, and reads back the events that were written.
 */
#include "tests/services/AnalyticsFixture.h"

#include <fstream>
#include <string>

#include "platform/analytics/Analytics.h"
#include "platform/core/FrameHooks.h"
#include "save/ABTestCtrl.h"
#include "services/AnalyticsMgr.h"

namespace analytics_test {

void AnalyticsTest::SetUp() {
    SaveTest::SetUp();
    platform::analytics::ResetServiceForTest();
    AnalyticsMgr::ResetInstance();
    ABTestCtrl::ResetInstance();
}

void AnalyticsTest::TearDown() {
    platform::analytics::ResetServiceForTest();
    AnalyticsMgr::ResetInstance();
    ABTestCtrl::ResetInstance();
    SaveTest::TearDown();
}

std::vector<nlohmann::json> AnalyticsTest::Events() {
    platform::analytics::FlushEvents();
    std::ifstream in(platform::analytics::CurrentEventsFile());
    std::vector<nlohmann::json> lines;
    // With no file the result is empty; a line that is not valid JSON throws and fails the test.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

void AnalyticsTest::Frame() { platform::RunFrameHooks(platform::FramePhase::Background); }

}  // namespace analytics_test
