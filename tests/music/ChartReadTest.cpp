// Reading charts from resources: only the first chapter's first period, fresh objects on
// every read, and charts that cannot be played.

#include <gtest/gtest.h>

#include "music/Mp3DataMgr.h"
#include "tests/config/ResourceScope.h"

namespace {

// Points resource reads at the chart fixtures and drops the shared Mp3DataMgr instance on both
// sides of each test, because the manager remembers the last chart it read and would carry it into
// the next test. The scope member is built before SetUp runs and destroyed after TearDown, so it
// is in place whenever the instance is reset.
class ChartRead : public ::testing::Test {
  protected:
    void SetUp() override { Mp3DataMgr::ResetInstance(); }
    void TearDown() override { Mp3DataMgr::ResetInstance(); }
    config_test::ResourceScope scope{{config_test::TestData("charts")}};
};

TEST_F(ChartRead, FirstChapterFirstPeriodOnly) {
    std::shared_ptr<OneMp3> chart = Mp3DataMgr::Instance()->ReadData("two_chapters");
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->id, 9001);
    EXPECT_EQ(chart->name, "Fixture Song");
    EXPECT_EQ(chart->author, "Fixture Band");
    EXPECT_FLOAT_EQ(chart->bpm, 120.0f);
    EXPECT_EQ(chart->beats, "4/4");
    EXPECT_EQ(chart->baseBeats, "1/4");
    EXPECT_EQ(chart->second, "");
    ASSERT_EQ(chart->main.size(), 5u);
    EXPECT_EQ(chart->main[0].type, ChaptersType::Empty);
    EXPECT_EQ(chart->main[3].effectType, ChapterEffectType::D1);
    EXPECT_EQ(chart->main[4].type, ChaptersType::End);
    EXPECT_EQ(chart->TotalUnits(), 128 + 16 + 32 + 8 + 32);
    // Comparing shared pointers compares addresses, so the manager has to hold the very object it
    // returned, not an equal copy.
    EXPECT_EQ(Mp3DataMgr::Instance()->Current(), chart);
}

TEST_F(ChartRead, EveryReadIsAFreshChart) {
    auto first = Mp3DataMgr::Instance()->ReadData("two_chapters");
    auto second = Mp3DataMgr::Instance()->ReadData("two_chapters");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    ASSERT_EQ(first->main.size(), second->main.size());
    for (size_t i = 0; i < first->main.size(); ++i) {
        EXPECT_EQ(first->main[i].type, second->main[i].type);
        EXPECT_EQ(first->main[i].blockLength, second->main[i].blockLength);
        EXPECT_EQ(first->main[i].effectType, second->main[i].effectType);
    }
    // Emptying one chart's list shows that the two reads share no entries, which equal values
    // alone could not tell.
    first->main.clear();
    EXPECT_EQ(second->main.size(), 5u);
}

TEST_F(ChartRead, UnplayableChartsFailWithTheirName) {
    for (const char* name : {"no_chapters", "no_periods", "doubled_comma", "trailing_comma", "zero_bpm",
                             "truncated", "wrong_type", "not_there"}) {
        // A good read comes first so that there is a current chart to lose; otherwise the null
        // check on Current would pass even if a failed read left the old chart in place.
        ASSERT_NE(Mp3DataMgr::Instance()->ReadData("two_chapters"), nullptr);
        testing_support::LogCapture log;
        EXPECT_EQ(Mp3DataMgr::Instance()->ReadData(name), nullptr) << name;
        EXPECT_EQ(Mp3DataMgr::Instance()->Current(), nullptr) << name;
        EXPECT_TRUE(log.Contains(std::string("Json/song/") + name)) << name;
        EXPECT_GE(log.Errors(), 1u) << name;
    }
}

TEST_F(ChartRead, AChartLongerThanAnySongIsRefused) {
    struct Case {
        int longNotes;  // 512-unit letters in one entry: 8 s each at 120 bpm
        bool read;
    };
    // 450 letters are exactly the hour; 1000 are the half-million units that hung the run.
    for (const Case& c : {Case{450, true}, Case{451, false}, Case{1000, false}}) {
        // With 512 units worth 8 s, 450 letters make 230400 units or 3600 s and are read; 451 make
        // 3608 s and are refused.
        Mp3Data file;
        file.chapters.push_back(
            {120.0f, "4/4", "1/4", {{"C1[" + std::string(c.longNotes, 'Q') + "]", ""}}});
        testing_support::LogCapture log;
        EXPECT_EQ(Mp3DataMgr::Build(file, "long") != nullptr, c.read) << c.longNotes;
        EXPECT_EQ(log.Contains("longer than any song"), !c.read) << c.longNotes;
    }
}

}  // namespace
