// The table format: header, cells, trimming, carriage returns, repeated keys, bad cells and
// short lines.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "config/CsvDataTools.h"
#include "tests/support/TestSupport.h"

namespace {

// Feeds short in-memory tables to CsvDataTools::ReadCsvText and compares the rows, their keys and
// the number of logged errors with what each input should give. Probe is the row type: Fields ties
// the columns by position to an integer key, a text, a float and another integer, and the member
// defaults are what a refused cell leaves behind. The parameterised cases cover inputs for which a
// table still comes back. The separate tests cover keys that fail the whole table, message
// wording, huge cells, line endings and the raw stage before cells are trimmed and converted.
struct Probe {
    int32_t id = 0;
    std::string text;
    float value = 0.0f;
    int32_t count = 0;

    static constexpr std::string_view TypeName = "Probe";
    // The order here is the column order, and the first entry is the key column. The header is
    // skipped without being matched against these names, so moving an entry would send cells to
    // the wrong members.
    static constexpr std::array<CsvField<Probe>, 4> Fields() {
        return {
            {{"id", &Probe::id}, {"text", &Probe::text}, {"value", &Probe::value}, {"count", &Probe::count}}};
    }
    // Floats are compared exactly, which works because expected values such as 3.5, 1.25 and 0.5
    // have exact binary forms.
    bool operator==(const Probe&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Probe.
// A failed comparison then prints rows like {7, "abc", 3.5, 4} instead of raw bytes.
void PrintTo(const Probe& p, std::ostream* os) {
    *os << "{" << p.id << ", \"" << p.text << "\", " << p.value << ", " << p.count << "}";
}

struct FormatCase {
    const char* name;
    std::string text;
    std::vector<Probe> rows;  // in file order
    // Counts records, not bad rows: the single row of NoQuoting logs two.
    size_t errors;            // error records logged
};

class CsvFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(CsvFormat, ReadsRowsAndLogs) {
    const FormatCase& c = GetParam();
    // Has to exist before the read, or the errors logged while parsing would not be counted.
    testing_support::LogCapture log;
    std::optional<CsvTable<Probe>> table = CsvDataTools::ReadCsvText<Probe>(c.text, "csv/probe");
    // Fatal because the optional is dereferenced below; inputs that give no table belong in their
    // own test.
    ASSERT_TRUE(table.has_value());
    std::vector<Probe> rows;
    for (size_t i = 0; i < table->Count(); ++i) {
        rows.push_back(table->RowAt(i));
        EXPECT_EQ(table->KeyAt(i), table->RowAt(i).id);
    }
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(log.Errors(), c.errors);
}

// Ends in a line feed so that a case can append its data lines directly.
const std::string kHeader = "id,text,value,count\n";

// In NoQuoting the quotes are ordinary characters, so the line splits into 7, "a, b", 3.5 and 4:
// value gets b" and count gets 3.5, two errors, and the 4 is an ignored extra cell. A short line
// logs one error however many cells it lacks. In IntRange 2147483648 is one above the int32
// maximum and leaves 0, while -2147483647 - 1 spells the minimum without a literal too big for
// int. 1e39 is beyond the float range. Case names become test names, so they must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvFormat,
    ::testing::Values(
        FormatCase{"HeaderOnly", kHeader, {}, 0}, FormatCase{"EmptyText", "", {}, 0},
        FormatCase{"HeaderIsSkippedWhateverItHolds", "7,not,1.5,2\n8,x,2,3\n", {{8, "x", 2, 3}}, 0},
        FormatCase{"CellsTrimmed", kHeader + "7, abc ,3.5, 4 \n", {{7, "abc", 3.5f, 4}}, 0},
        FormatCase{"TabsTrimmed", kHeader + "\t7\t,\tabc\t,\t3.5\t,4\n", {{7, "abc", 3.5f, 4}}, 0},
        FormatCase{"CrLfLines",
                   "id,text,value,count\r\n7,abc,3.5,4\r\n8,d,1,2\r\n",
                   {{7, "abc", 3.5f, 4}, {8, "d", 1, 2}},
                   0},
        FormatCase{"CrOnlyLinesDropped",
                   kHeader + "\r\n7,abc,3.5,4\r\n\r\n\r\n8,d,1,2\r\n\r\n",
                   {{7, "abc", 3.5f, 4}, {8, "d", 1, 2}},
                   0},
        FormatCase{"EmptyLinesDropped", kHeader + "\n\n7,abc,3.5,4\n\n", {{7, "abc", 3.5f, 4}}, 0},
        FormatCase{"NoFinalLineFeed", kHeader + "7,abc,3.5,4", {{7, "abc", 3.5f, 4}}, 0},
        FormatCase{"FileOrderKept",
                   kHeader + "9,a,0,0\n2,b,0,0\n5,c,0,0\n",
                   {{9, "a", 0, 0}, {2, "b", 0, 0}, {5, "c", 0, 0}},
                   0},
        FormatCase{"RepeatedKeyKeepsFirst",
                   kHeader + "12,first,1,1\n13,x,0,0\n12,second,2,2\n",
                   {{12, "first", 1, 1}, {13, "x", 0, 0}},
                   1},
        FormatCase{"BadFloatKeepsDefaultAndReadsOn", kHeader + "7,abc,x,4\n", {{7, "abc", 0, 4}}, 1},
        FormatCase{"BadIntKeepsDefault", kHeader + "7,abc,1.5,four\n", {{7, "abc", 1.5f, 0}}, 1},
        FormatCase{"IntCellWithDecimalPoint", kHeader + "7,abc,1.5,4.0\n", {{7, "abc", 1.5f, 0}}, 1},
        FormatCase{"EmptyNumberCell", kHeader + "7,abc,,4\n", {{7, "abc", 0, 4}}, 1},
        FormatCase{"EmptyTextCell", kHeader + "7,,1,4\n", {{7, "", 1, 4}}, 0},
        FormatCase{"ShortLineOneError", kHeader + "7,abc\n8,d,1,2\n", {{7, "abc", 0, 0}, {8, "d", 1, 2}}, 1},
        FormatCase{"KeyOnlyLine", kHeader + "7\n", {{7, "", 0, 0}}, 1},
        FormatCase{"ShortLineWithCrLf", "h\r\n7,abc,2.5\r\n", {{7, "abc", 2.5f, 0}}, 1},
        FormatCase{"ExtraCellsIgnored", kHeader + "7,abc,3.5,4,extra,,more\n", {{7, "abc", 3.5f, 4}}, 0},
        FormatCase{"NoQuoting", kHeader + "7,\"a,b\",3.5,4\n", {{7, "\"a", 0, 0}}, 2},
        FormatCase{"TrailingCommaIsAnEmptyCell", kHeader + "7,abc,3.5,\n", {{7, "abc", 3.5f, 0}}, 1},
        FormatCase{"SignsAndExponents",
                   kHeader + "-3,a,-1e2,+5\n+4,b,.5,-0\n",
                   {{-3, "a", -100, 5}, {4, "b", 0.5f, 0}},
                   0},
        FormatCase{"IntRange",
                   kHeader + "1,a,0,2147483647\n2,b,0,2147483648\n3,c,0,-2147483648\n",
                   {{1, "a", 0, 2147483647}, {2, "b", 0, 0}, {3, "c", 0, -2147483647 - 1}},
                   1},
        FormatCase{"NonFiniteFloatRefused",
                   kHeader + "1,a,inf,0\n2,b,nan,0\n3,c,1e39,0\n",
                   {{1, "a", 0, 0}, {2, "b", 0, 0}, {3, "c", 0, 0}},
                   3},
        FormatCase{"CommaDecimalIsNotANumber", kHeader + "1,a,3;5,0\n", {{1, "a", 0, 0}}, 1}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

// A bad cell elsewhere only keeps its default, but a row without a usable key fails the table,
// even though the row with key 1 before it is good.
TEST(CsvFormat, KeyThatIsNotAnIntegerFailsTheTable) {
    // The blank key trims down to an empty one, and 99999999999 is all digits but does not fit
    // int32.
    for (const char* line : {"abc,x,1,1", ",x,1,1", "1.5,x,1,1", "   ,x,1,1", "99999999999,x,1,1"}) {
        testing_support::LogCapture log;
        std::string text = "id,text,value,count\n1,ok,1,1\n" + std::string(line) + "\n";
        EXPECT_FALSE(CsvDataTools::ReadCsvText<Probe>(text, "csv/probe").has_value()) << line;
        EXPECT_EQ(log.Errors(), 1u) << line;
        EXPECT_TRUE(log.Contains("csv/probe")) << line;
    }
}

TEST(CsvFormat, RepeatedKeyMessageNamesTheTable) {
    testing_support::LogCapture log;
    // The header has one cell and the rows have four, so the number of columns does not come from
    // the header.
    auto table = CsvDataTools::ReadCsvText<Probe>("h\n12,a,1,1\n12,b,2,2\n", "csv/probe");
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(log.Count("表 csv/probe第一列数据（ID）重复"), 1u);
}

TEST(CsvFormat, CellErrorNamesRowTypeFieldAndCell) {
    testing_support::LogCapture log;
    auto table = CsvDataTools::ReadCsvText<Probe>("h\n7,abc,x,4\n", "csv/probe");
    ASSERT_TRUE(table.has_value());
    ASSERT_EQ(log.Errors(), 1u);
    const std::string text = log.Records().back().text;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check.
    EXPECT_EQ(text.rfind("报错信息: ", 0), 0u) << text;
    EXPECT_NE(text.find("  --》 \r\n  Probe  里的字段 ：value类型  对应不上值 x"), std::string::npos) << text;
}

TEST(CsvFormat, HugeBadCellIsQuotedShort) {
    // Ten mebibytes of digits; the x put in front makes the cell a non-number from its first
    // character, and the full size 10485761.
    const std::string huge(10 * 1024 * 1024, '9');
    const std::string hugeText = "x" + huge;
    struct Case {
        const char* what;
        std::string text;
        // The same cell fails the table as a key but only costs a default as a value.
        bool tableReads;
    };
    const Case cases[] = {
        {"bad key", "h\n" + hugeText + ",a,1,1\n", false},
        {"bad number", "h\n7,a," + hugeText + ",1\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::LogCapture log;
        EXPECT_EQ(CsvDataTools::ReadCsvText<Probe>(c.text, "csv/probe").has_value(), c.tableReads);
        ASSERT_EQ(log.Errors(), 1u);
        const std::string text = log.Records().back().text;
        // The message must stay short whatever the cell holds, yet still show how the cell begins
        // and how long it is in full.
        EXPECT_LT(text.size(), 400u);
        EXPECT_NE(text.find("x999"), std::string::npos) << text;
        EXPECT_NE(text.find("… (" + std::to_string(hugeText.size()) + " bytes in all)"), std::string::npos)
            << text;
    }
}

TEST(CsvFormat, CrLfTableReadsLikeLf) {
    // Holds padded cells and an empty line; in the other version that empty line becomes a lone
    // carriage return, which must be dropped too.
    const std::string lf = "id,text,value,count\n1,a,1.25,3\n2, b ,2,4\n\n3,c,0,0\n";
    std::string crlf;
    for (char c : lf) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    auto a = CsvDataTools::ReadCsvText<Probe>(lf, "lf");
    auto b = CsvDataTools::ReadCsvText<Probe>(crlf, "crlf");
    ASSERT_TRUE(a && b);
    // Checked before the loop, which uses the indexes of one table on both.
    ASSERT_EQ(a->Count(), b->Count());
    for (size_t i = 0; i < a->Count(); ++i) EXPECT_EQ(a->RowAt(i), b->RowAt(i));
}

// The key is read as 4 from " 4 ", while the cell list keeps the blanks, the key cell itself and
// the empty cell, so each position still matches its column.
TEST(CsvFormat, RawStageKeepsUntrimmedCells) {
    auto raw = CsvDataTools::LinesToDic(CsvDataTools::SplitLines("h\n 4 , x ,,y\n"), "raw");
    ASSERT_TRUE(raw.has_value());
    ASSERT_EQ(raw->size(), 1u);
    EXPECT_EQ(raw->front().first, 4);
    EXPECT_EQ(raw->front().second, (std::vector<std::string>{" 4 ", " x ", "", "y"}));
}

}  // namespace
