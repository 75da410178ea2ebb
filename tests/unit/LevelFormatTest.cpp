/*
 * Pins down the two text formats of the level files: a comma-separated picture list and a
 * tab-separated table of differences, with the number reading and writing beneath them. The
 * parsers run on literal texts with known results, and the writers' output goes back through the
 * parsers. A change to one side of a format therefore has to keep the other in step. The tests
 * share nothing but the constant five-row table.
 */
#include "state/LevelFormat.h"

#include <gtest/gtest.h>

using namespace state;

namespace {

TEST(PictureListTest, ReadsTheSecondFieldOfEveryLineAfterTheHeader) {
    struct Case {
        const char* text;
        std::vector<std::string> ids;
    } cases[] = {
        {"Index,Picture\n1,a\n2,b", {"a", "b"}},
        {"Index,Picture\r\n1,a\r\n2,b\r\n", {"a", "b"}},        // CR LF lines lose their CR
        {"h\n12\n12,abc,extra\n", {"abc"}},                       // no comma: skipped; extra fields ignored
        {"h\n1,a\n\n2,b\n", {"a", "b"}},                          // empty lines skipped
        {"1,header-is-skipped\n2,x", {"x"}},
        {"h\n1,\n", {""}},                                        // an empty id is still an entry
        {"h\n1,a\r\r\n", {"a\r"}},                                // only one CR goes
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParsePictureList(c.text), c.ids) << c.text;
}

// The tolerant reading skips a line without a comma, while the strict one fails the whole text. A
// closing CR LF is enough for that, as it leaves an empty line behind.
TEST(PictureListTest, StrictReadingRefusesLinesWithoutComma) {
    std::vector<std::string> ids;
    EXPECT_TRUE(ParsePictureListStrict("h\r\n1,a\r\n2,b", ids));
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(ParsePictureListStrict("h\r\n1,a\r\n", ids));  // the empty last line
    EXPECT_FALSE(ParsePictureListStrict("h\n12\n2,b", ids));
}

// The missing final line break is what lets the strict reading accept the writer's own output.
// Entries are numbered from 1, and an empty list still gets its header, which counts as no entry.
TEST(PictureListTest, WriterUsesCrLfAndNoFinalLineBreak) {
    std::string text = WritePictureList({"a", "b", "c"});
    EXPECT_EQ(text, "Index,Picture\r\n1,a\r\n2,b\r\n3,c");
    std::vector<std::string> ids;
    ASSERT_TRUE(ParsePictureListStrict(text, ids));
    EXPECT_EQ(ids, ParsePictureList(text));
    EXPECT_EQ(CountListEntries(text), 3);
    EXPECT_EQ(CountListEntries(WritePictureList({})), 0);
}

// The rows vary the spelling on purpose: LF and CR LF endings, a number without a leading zero, an
// exponent, a plus sign and blanks round the last column. The final line feed matters, because the
// next test takes it away.
const char* kFiveRows =
    "d1\t0.5\t0.25\t0.1\t0.2\t0\t3\n"
    "d2\t0.1\t0.9\t0.05\t0.08\t-12.5\t0\n"
    "d3\t.75\t0.5\t0.1\t0.1\t90\t 12 \r\n"
    "d4\t1e-1\t0.5\t0.1\t0.1\t+5\t7\r\n"
    "d5\t0.3\t0.3\t0.1\t0.1\t0\t1\n";

TEST(LevelConfigTest, FiveRowsWithFinalLineFeedGiveFiveDifferences) {
    LevelConfig cfg = ParseLevelConfig(kFiveRows);
    EXPECT_TRUE(cfg.errors.empty());
    ASSERT_EQ(cfg.rows.size(), 5u);
    EXPECT_EQ(cfg.rows[0].sprite, "d1");
    EXPECT_DOUBLE_EQ(cfg.rows[0].x, 0.5);
    EXPECT_DOUBLE_EQ(cfg.rows[0].y, 0.25);
    EXPECT_DOUBLE_EQ(cfg.rows[0].w, 0.1);
    EXPECT_DOUBLE_EQ(cfg.rows[0].h, 0.2);
    EXPECT_EQ(cfg.rows[0].type, 3);
    EXPECT_DOUBLE_EQ(cfg.rows[1].angle, -12.5);
    EXPECT_EQ(cfg.rows[2].type, 12);  // whitespace and CR round column 6
    EXPECT_DOUBLE_EQ(cfg.rows[2].x, 0.75);
    EXPECT_DOUBLE_EQ(cfg.rows[3].x, 0.1);
    EXPECT_DOUBLE_EQ(cfg.rows[3].angle, 5);
}

// Only a line closed by a line feed is a row. Without its last character the table loses d5 and
// gives 4 rows; text added after the final line feed gives no sixth.
TEST(LevelConfigTest, TextAfterTheLastLineFeedIsIgnored) {
    std::string noFinal(kFiveRows);
    noFinal.pop_back();
    EXPECT_EQ(ParseLevelConfig(noFinal).rows.size(), 4u);
    EXPECT_EQ(ParseLevelConfig(std::string(kFiveRows) + "garbage\twithout\tend").rows.size(), 5u);
    EXPECT_TRUE(ParseLevelConfig("").rows.empty());
}

// Lines are counted from 1 but columns from 0, so the bad "0,5" in the second field is reported as
// column 1. A refused row yields exactly one message.
TEST(LevelConfigTest, MalformedRowsAreReportedAndLeftOut) {
    struct Case {
        const char* row;
        const char* error;
    } cases[] = {
        {"d\t0.5\t0.5\t0.1\t0.1\t0\n", "line 1: expected 7 tab-separated columns, found 6"},
        {"d\t0,5\t0.5\t0.1\t0.1\t0\t1\n", "line 1: column 1 is not a number"},
        {"d\t0.5\tx\t0.1\t0.1\t0\t1\n", "line 1: column 2 is not a number"},
        {"d\t0.5\t0.5\t0.1\t0.1\tnan\t1\n", "line 1: column 5 is not a number"},
        {"d\t0.5\t0.5\t0.1\t0.1\t0\t1.5\n", "line 1: column 6 is not a whole number"},
        {"d\t0.5\t0.5\t0.1\t0.1\t0\t\n", "line 1: column 6 is not a whole number"},
    };
    for (const auto& c : cases) {
        LevelConfig cfg = ParseLevelConfig(c.row);
        EXPECT_TRUE(cfg.rows.empty()) << c.row;
        ASSERT_EQ(cfg.errors.size(), 1u) << c.row;
        EXPECT_EQ(cfg.errors[0], c.error);
    }
}

// The doubles are compared exactly, not nearly: 1/3 has no finite decimal form, so the writer must
// give enough digits to read back the same value.
TEST(LevelConfigTest, WriterRoundTripsExactly) {
    std::vector<DifferenceRow> rows = {{"diff_1", 0.12345, 0.98765, 0.0521, 0.0782, -35, 0},
                                       {"diff_2", 1.0 / 3, 2.0 / 3, 0.1, 0.1, 0, 12},
                                       {"diff_3", 0, 1, 0.5, 0.5, 179.5, 6}};
    std::string text = WriteLevelConfig(rows);
    // Without this line feed the parser would drop the last row.
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find(','), std::string::npos);  // never a comma decimal separator
    LevelConfig back = ParseLevelConfig(text);
    ASSERT_EQ(back.rows.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(back.rows[i].sprite, rows[i].sprite);
        EXPECT_EQ(back.rows[i].x, rows[i].x);
        EXPECT_EQ(back.rows[i].y, rows[i].y);
        EXPECT_EQ(back.rows[i].w, rows[i].w);
        EXPECT_EQ(back.rows[i].h, rows[i].h);
        EXPECT_EQ(back.rows[i].angle, rows[i].angle);
        EXPECT_EQ(back.rows[i].type, rows[i].type);
    }
}

TEST(NumberTest, DecimalsUseAPointWhateverTheLocale) {
    double v = 0;
    EXPECT_TRUE(ParseDecimal(" 0.25 ", v));
    EXPECT_DOUBLE_EQ(v, 0.25);
    EXPECT_TRUE(ParseDecimal("-3", v));
    EXPECT_DOUBLE_EQ(v, -3);
    // "inf" and "0x10" are here because the C library's strtod would take them; this format does
    // not.
    for (const char* bad : {"", "0,25", "1.2.3", "+-1", "inf", "0x10", "1 2"}) EXPECT_FALSE(ParseDecimal(bad, v)) << bad;
    EXPECT_EQ(FormatDecimal(0.5), "0.5");
    // Minus zero loses its sign when written.
    EXPECT_EQ(FormatDecimal(-0.0), "0");
    int n = 0;
    EXPECT_TRUE(ParseWhole("\t7\r", n));
    EXPECT_EQ(n, 7);
    EXPECT_FALSE(ParseWhole("7a", n));
}

}  // namespace
