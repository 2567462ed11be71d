#pragma once
// Analytics tests: a fresh data folder, profile and statistics, and a stand-in service back
// at its start settings; the events file is read back as parsed lines.

#include <nlohmann/json.hpp>
#include <vector>

#include "tests/save/SaveFixture.h"

namespace analytics_test {

class AnalyticsTest : public save_test::SaveTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Waits for the writer, then every line of the current events file.
    static std::vector<nlohmann::json> Events();
    // Runs the part of a frame where the service's completions arrive.
    static void Frame();
};

}  // namespace analytics_test
