// The entry grammar: heads, bodies, duration letters, splitting and the failures.

#include <gtest/gtest.h>

#include <string>

#include "music/Mp3DataMgr.h"

namespace {

// One row of the table below: text holds a single entry, and length is its expected duration in
// chart units, the sum of its body letters, so "C1[KL]" expects 16 + 8 = 24.
struct EntryCase {
    std::string text;
    ChaptersType type;
    ChapterEffectType effect;
    int32_t length;
};

class ChartEntry : public ::testing::TestWithParam<EntryCase> {};

// The two assertions stop the test before front() could touch a missing or empty list. Requiring
// exactly one entry also shows that no row is split in two.
TEST_P(ChartEntry, Parses) {
    const EntryCase& c = GetParam();
    std::optional<std::vector<Main>> entries = Mp3DataMgr::AnalysisMain(c.text);
    ASSERT_TRUE(entries.has_value()) << c.text;
    ASSERT_EQ(entries->size(), 1u);
    const Main& m = entries->front();
    EXPECT_EQ(m.type, c.type) << c.text;
    EXPECT_EQ(m.effectType, c.effect) << c.text;
    EXPECT_EQ(m.blockLength, c.length) << c.text;
}

using T = ChaptersType;
using E = ChapterEffectType;

// The text is cut at each '[' and the second piece is the body, so "C1[J[K]" counts only J (32),
// while "C1[J]K" counts J and K (48) because ']' is worth nothing and ends nothing. The effect
// search tries letters in alphabetical order, not by position: "CB" gives B1 and "FD" gives D1. A
// head that is "empty" in any case has no effect, yet one extra character, as in " empty" or
// "emptyx", lets its E match E1. Only the exact spellings "empty" and "C-99" change the kind.
INSTANTIATE_TEST_SUITE_P(Entries, ChartEntry,
                         ::testing::Values(
                             // The documented examples.
                             EntryCase{"empty[H]", T::Empty, E::None, 128},
                             EntryCase{"C1[K]", T::Cl, E::C1, 16}, EntryCase{"B1[J]", T::Cl, E::B1, 32},
                             EntryCase{"C-99[J]", T::End, E::C1, 32},
                             EntryCase{"EMPTY[J]", T::Cl, E::None, 32}, EntryCase{"d2[L]", T::Cl, E::D1, 8},
                             EntryCase{"C1[KL]", T::Cl, E::C1, 24}, EntryCase{"C1[k]", T::Cl, E::C1, 0},
                             // Heads: exact comparison for the kind, upper-cased search for the effect.
                             EntryCase{"Empty[J]", T::Cl, E::None, 32},
                             EntryCase{"c-99[J]", T::Cl, E::C1, 32}, EntryCase{"C-99 [J]", T::Cl, E::C1, 32},
                             EntryCase{" empty[J]", T::Cl, E::E1, 32}, EntryCase{"BC[J]", T::Cl, E::B1, 32},
                             EntryCase{"CB[J]", T::Cl, E::B1, 32}, EntryCase{"FD[J]", T::Cl, E::D1, 32},
                             EntryCase{"e1[J]", T::Cl, E::E1, 32}, EntryCase{"F1[J]", T::Cl, E::F1, 32},
                             EntryCase{"A1[J]", T::Cl, E::None, 32}, EntryCase{"[J]", T::Cl, E::None, 32},
                             EntryCase{"emptyx[J]", T::Cl, E::E1, 32},
                             // Bodies: every letter's value, sums, and characters that count nothing.
                             EntryCase{"C1[Q]", T::Cl, E::C1, 512}, EntryCase{"C1[G]", T::Cl, E::C1, 256},
                             EntryCase{"C1[I]", T::Cl, E::C1, 64}, EntryCase{"C1[M]", T::Cl, E::C1, 4},
                             EntryCase{"C1[N]", T::Cl, E::C1, 2}, EntryCase{"C1[O]", T::Cl, E::C1, 1},
                             EntryCase{"C1[JJJJ]", T::Cl, E::C1, 128}, EntryCase{"C1[J]", T::Cl, E::C1, 32},
                             EntryCase{"C1[J", T::Cl, E::C1, 32}, EntryCase{"C1[J]K", T::Cl, E::C1, 48},
                             EntryCase{"C1[J[K]", T::Cl, E::C1, 32}, EntryCase{"C1[]", T::Cl, E::C1, 0},
                             EntryCase{"C1[", T::Cl, E::C1, 0}, EntryCase{"C1[ J 1 x ]", T::Cl, E::C1, 32},
                             EntryCase{"C1[QGHIJKLMNO]", T::Cl, E::C1, 1023}));

// Each position is checked by a field that sets it apart from its neighbours, so a dropped or
// swapped entry shows up.
TEST(ChartMain, KeepsEveryEntryInOrder) {
    auto entries = Mp3DataMgr::AnalysisMain("empty[H],C1[K],B1[J],C-99[J]");
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 4u);
    EXPECT_EQ((*entries)[0].type, ChaptersType::Empty);
    EXPECT_EQ((*entries)[1].blockLength, 16);
    EXPECT_EQ((*entries)[2].effectType, ChapterEffectType::B1);
    EXPECT_EQ((*entries)[3].type, ChaptersType::End);
}

// One bad entry fails the whole text, even when the entries before it parse. Pieces are numbered
// from 0 and empty ones count, so "C1[J]," is split into "C1[J]" and "", and the error names entry
// 1.
TEST(ChartMain, EntryWithoutBracketFails) {
    struct Case {
        const char* main;
        const char* names;  // the entry the error points at
    };
    const Case cases[] = {
        {"", "entry 0"},
        {"C1[J],", "entry 1"},
        {",C1[J]", "entry 0"},
        {"C1[J],,C1[J]", "entry 1"},
        {"C1[J],C1", "entry 1"},
        {"C1 J", "entry 0"},
        {"C1[J] , C1J", "entry 1"},
    };
    for (const Case& c : cases) {
        // A new string for each case, so a message left by the case before cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(Mp3DataMgr::AnalysisMain(c.main, &error).has_value()) << c.main;
        EXPECT_NE(error.find(c.names), std::string::npos) << c.main << ": " << error;
    }
}

// Lengths must fit a signed 32-bit integer, both for one entry and for the sum over the chart.
// 4194304 letters of 512 units make 2147483648, one more than the maximum.
TEST(ChartMain, LengthPast32BitsFails) {
    // One entry of 2^31 units, and two of 2^30 that only overflow together.
    const std::string huge = "C1[" + std::string(4194304, 'Q') + "]";
    EXPECT_FALSE(Mp3DataMgr::AnalysisMain(huge).has_value());
    // 2097152 * 512 = 1073741824 units: valid alone, but two of them reach 2^31.
    const std::string half = "C1[" + std::string(2097152, 'Q') + "]";
    EXPECT_TRUE(Mp3DataMgr::AnalysisMain(half).has_value());
    EXPECT_FALSE(Mp3DataMgr::AnalysisMain(half + "," + half).has_value());
    // The largest accepted length: 4194303 * 512 = 2147483136, and 511 more units bring it to
    // 2147483647 exactly.
    const std::string justFits = "C1[" + std::string(4194303, 'Q') + std::string(511, 'O') + "]";
    auto fits = Mp3DataMgr::AnalysisMain(justFits);
    ASSERT_TRUE(fits.has_value());
    EXPECT_EQ(fits->front().blockLength, 2147483647);
}

TEST(ChartMain, DurationLetters) {
    // Each letter from G to O is worth half the one before it, and Q stands outside the
    // alphabetical run at twice G.
    const std::pair<char, int32_t> letters[] = {{'Q', 512}, {'G', 256}, {'H', 128}, {'I', 64}, {'J', 32},
                                                {'K', 16},  {'L', 8},   {'M', 4},   {'N', 2},  {'O', 1}};
    for (auto [letter, units] : letters) EXPECT_EQ(Mp3DataMgr::ConvertDurationType(letter), units);
    // Unknown characters return 0 instead of failing, which is what lets a body contain spaces,
    // digits or its closing bracket. Lower-case forms of the valid letters are unknown too.
    for (char c : std::string("ABCDEFPRSTUVWXYZqghijklmno]0[ ,")) {
        EXPECT_EQ(Mp3DataMgr::ConvertDurationType(c), 0) << c;
    }
}

TEST(ChartTiming, EntriesStartAtTheSumOfThoseBefore) {
    OneMp3 chart;
    chart.bpm = 120.0f;
    chart.main = *Mp3DataMgr::AnalysisMain("empty[H],C1[K],B1[J],C1[],d2[L],C-99[J]");
    // The starts are running sums: 0, 128, 128 + 16 = 144, 144 + 32 = 176. The empty body adds
    // nothing, so the entry after it also starts at 176, and the last starts at 184.
    EXPECT_EQ(chart.EntryStarts(), (std::vector<int64_t>{0, 128, 144, 176, 176, 184}));
    // The end entry's own 32 units count towards the total: 184 + 32 = 216.
    EXPECT_EQ(chart.TotalUnits(), 216);
    // 120 beats a minute: a beat is half a second, a unit 1/64 s.
    EXPECT_DOUBLE_EQ(chart.SecondsPerUnit(), 0.015625);
    EXPECT_DOUBLE_EQ(chart.Seconds(128), 2.0);
    // The third entry starts at unit 144, and 144 / 64 = 2.25 s.
    EXPECT_DOUBLE_EQ(chart.Seconds(chart.EntryStarts()[2]), 2.25);
    // Times follow the current tempo and are not fixed at parsing: 32 units stay one beat, which
    // now lasts 60 / 90 s.
    chart.bpm = 90.0f;
    EXPECT_DOUBLE_EQ(chart.Seconds(32), 60.0 / 90.0);
}

}  // namespace
