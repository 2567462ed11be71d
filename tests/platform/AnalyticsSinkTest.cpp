/*
 * Checks how analytics records become lines of JSON in a data folder's events file. Each test
 * pushes records together with their folder into an EventSink and calls Flush before it looks at
 * the counters or reads the file back, since the results are expected only after that. The cases
 * cover the exact text of the lines, a folder that cannot be written for a while, and one sink
 * serving two folders. Temporary folders keep the tests apart.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/analytics/EventSink.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::analytics::EventSink;
using platform::analytics::Param;
using platform::analytics::Record;
using platform::analytics::RecordKind;

// A last line without a newline is returned too, and a missing file gives an empty list.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// An event carries parameters and leaves the value empty; Property does the reverse. The default
// time serves tests that do not look at it.
Record Event(std::string name, std::vector<Param> params = {}, int64_t time = 100) {
    return Record{RecordKind::Event, std::move(name), std::move(params), {}, time};
}

Record Property(std::string name, std::string value, int64_t time = 100) {
    return Record{RecordKind::UserProperty, std::move(name), {}, std::move(value), time};
}

TEST(AnalyticsSink, WritesOneLinePerRecordInOrderWithTypedParameters) {
    testing_support::TempDir dir;
    {
        // The inner scope destroys the sink before the file is read.
        EventSink sink;
        sink.Push(Event("Coin_cost",
                        {{"Coin_cost_type", std::string("Revival")},
                         {"Coin_cost_value", int64_t{300}},
                         {"ratio", 0.25}},
                        1766500000),
                  dir.Path());
        sink.Push(Property("Coin_total", "120", 1766500001), dir.Path());
        sink.Push(Event("Game_start", {}, 1766500002), dir.Path());
        // A song name that is not valid UTF-8 still leaves a readable line.
        sink.Push(Event("Game_reward", {{"Song_name", std::string("Bad\xff")}}), dir.Path());
        sink.Flush();
        EXPECT_EQ(sink.LinesWritten(), 4u);
        EXPECT_EQ(sink.LinesDropped(), 0u);
        EXPECT_FALSE(sink.TakeFailure());
    }
    const auto lines = Lines(platform::analytics::EventsFile(dir.Path()));
    ASSERT_EQ(lines.size(), 4u);
    // Comparing whole lines fixes the key order and the absence of spaces as well as the values.
    // The type name follows the C++ type of the parameter, which is why the pushes spell out
    // std::string and int64_t.
    EXPECT_EQ(lines[0], R"({"kind":"event","name":"Coin_cost","params":[)"
                        R"({"name":"Coin_cost_type","type":"string","value":"Revival"},)"
                        R"({"name":"Coin_cost_value","type":"int","value":300},)"
                        R"({"name":"ratio","type":"double","value":0.25}],"time":1766500000})");
    EXPECT_EQ(lines[1], R"({"kind":"user_property","name":"Coin_total","value":"120","time":1766500001})");
    // An event without parameters still writes an empty list instead of leaving the key out.
    EXPECT_EQ(lines[2], R"({"kind":"event","name":"Game_start","params":[],"time":1766500002})");
    const auto bad = nlohmann::json::parse(lines[3]);
    // The stray byte FF comes back as U+FFFD, whose UTF-8 form is EF BF BD.
    EXPECT_EQ(bad["params"][0]["value"], "Bad\xEF\xBF\xBD");
}

TEST(AnalyticsSink, UnwritableFileIsReportedOnceAndItsLinesWaitUntilItCanBeWritten) {
    testing_support::TempDir dir;
    const auto blocker = dir.Path() / "analytics";  // a file where the events folder belongs
    std::ofstream(blocker) << "not a folder";
    EventSink sink;
    sink.Push(Event("Game_start"), dir.Path());
    sink.Push(Property("Coin_total", "10"), dir.Path());
    sink.Flush();
    // Taking the failure also clears it, so the check after the loop sees only what later attempts
    // report.
    const auto failure = sink.TakeFailure();
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("events.jsonl"), std::string::npos);
    for (int i = 0; i < 3; ++i) {
        sink.Push(Event("Game_out"), dir.Path());
        sink.Flush();
    }
    EXPECT_FALSE(sink.TakeFailure()) << "one report per failure, not one per record";
    EXPECT_EQ(sink.LinesWritten(), 0u);

    std::filesystem::remove(blocker);
    sink.Push(Event("Game_finish"), dir.Path());
    sink.Flush();
    EXPECT_FALSE(sink.TakeFailure());
    const auto lines = Lines(platform::analytics::EventsFile(dir.Path()));
    // Two records before the first flush, three from the loop and one after the blocker is gone
    // make six, in the order pushed.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_NE(lines[0].find("Game_start"), std::string::npos);
    EXPECT_NE(lines[1].find("Coin_total"), std::string::npos);
    EXPECT_NE(lines[5].find("Game_finish"), std::string::npos);
    EXPECT_EQ(sink.LinesWritten(), 6u);
    // Zero here means the waiting lines were kept, not given up and replaced by newer ones.
    EXPECT_EQ(sink.LinesDropped(), 0u);
}

TEST(AnalyticsSink, EachDataFolderHasItsOwnFileAndACutLineDoesNotSwallowTheNext) {
    testing_support::TempDir first;
    testing_support::TempDir second;
    const auto secondFile = platform::analytics::EventsFile(second.Path());
    std::filesystem::create_directories(secondFile.parent_path());
    // The fragment has no newline, so a line simply appended would merge with it and neither could
    // be parsed.
    std::ofstream(secondFile) << R"({"kind":"event","na)";  // a line cut by a crash

    EventSink sink;
    // The folders alternate, so the sink has to switch files and come back without losing the
    // order within the first one.
    sink.Push(Event("Game_start"), first.Path());
    sink.Push(Event("Game_home"), second.Path());
    sink.Push(Event("Game_replay"), first.Path());
    sink.Flush();

    const auto firstLines = Lines(platform::analytics::EventsFile(first.Path()));
    ASSERT_EQ(firstLines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(firstLines[0])["name"], "Game_start");
    EXPECT_EQ(nlohmann::json::parse(firstLines[1])["name"], "Game_replay");
    const auto secondLines = Lines(secondFile);
    ASSERT_EQ(secondLines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(secondLines[1])["name"], "Game_home");
}

}  // namespace
