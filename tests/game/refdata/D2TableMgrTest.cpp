#include "game/refdata/D2TableMgr.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace game {
namespace {

struct ParseCase {
    // Also becomes the test's suffix through the lambda at the end of the suite, so it must be
    // unique there and hold only letters, digits or underscores.
    const char* name;
    std::string text;
    std::vector<std::string> keys;      // row keys, in order
    std::vector<std::string> messages;  // each must be logged as an error
};

// gtest finds this by argument-dependent lookup and prints a failing case by its name instead of
// dumping the bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.name;
}

// Keeps the table's own iteration order, so comparing the result checks the order of the rows as
// well as their presence.
std::vector<std::string> Keys(const RefTable& table) {
    std::vector<std::string> keys;
    for (const auto& row : table)
        keys.push_back(row.first);
    return keys;
}

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, KeepsTheRowsAndReportsTheFaults) {
    const ParseCase& c = GetParam();
    engine::LogCapture log;
    RefTable table = D2TableMgr::LoadTableByText("t", c.text);
    EXPECT_EQ(Keys(table), c.keys);
    // Each comparison adds 0 or 1. The count catches surplus errors, which the search for the
    // expected messages below would let through.
    int errors = 0;
    for (const auto& e : log.entries())
        errors += e.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, static_cast<int>(c.messages.size()));
    for (const std::string& m : c.messages)
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, m)) << "missing: " << m;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ParseTable,
    ::testing::Values(
        ParseCase{"CommentThenFieldsThenRows", "types\nKey\tA\n1\tx\n2\ty\n", {"1", "2"}, {}},
        ParseCase{"WindowsLineEnds", "types\r\nKey\tA\r\n1\tx\r\n2\ty\r\n", {"1", "2"}, {}},
        ParseCase{"NoFinalLineEnd", "types\nKey\tA\n1\tx", {"1"}, {}},
        // Two feeds in a row give no line at all, so the field line is still line 2.
        ParseCase{"DoubleLineFeedsAreNoLines", "types\n\n\nKey\tA\n1\tx\n", {"1"}, {}},
        // A blank line keeps its number: line 2 is blank, so there is no field line.
        ParseCase{"BlankFieldLine",
                  "types\n   \n1\tx\n2\ty\n",
                  {},
                  {"ParseTable fieldCnt null(fieldLine: 2), name: t"}},
        ParseCase{"LoneCarriageReturnKeepsItsNumber",
                  "types\r\n\r\nKey\tA\r\n1\tx\r\n",
                  {},
                  {"ParseTable fieldCnt null(fieldLine: 2), name: t"}},
        ParseCase{"RepeatedKeyKeepsTheFirst",
                  "types\nKey\tA\n1\tx\n2\ty\n1\tz\n",
                  {"1", "2"},
                  {"键:1 行:5"}},
        ParseCase{"SingleCellRowIsAnEmptyLine",
                  "types\nKey\tA\n1\tx\n7\n2\ty\n",
                  {"1", "2"},
                  {"这是一个空行,表:t , 行:4"}},
        ParseCase{
            "BlankRowsAreSkippedSilently", "types\nKey\tA\n1\tx\n \t \n2\ty\n", {"1", "2"}, {}},
        ParseCase{"EmptyTextHasNoRows", "", {}, {}},
        ParseCase{"RepeatedFieldName",
                  "types\nKey\tA\tA\n1\tx\ty\n",
                  {"1"},
                  {"ParseTable repeated field A, name: t"}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(D2TableMgr, CellsAreTrimmedAndMatchedToFieldsByPosition) {
    RefTable table = D2TableMgr::LoadTableByText(
        "t", "types\r\n Key \t A \tB\r\n k1\t x \r\n2\ty\tz\textra\r\n");
    ASSERT_EQ(table.Count(), 2);
    // The key is the first cell as written; the cell under "Key" is trimmed.
    const RefRow* first = table.Find(" k1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->Find("Key"), nullptr);
    EXPECT_EQ(*first->Find("Key"), "k1");
    EXPECT_EQ(*first->Find("A"), "x");
    // A short row gets empty cells; cells beyond the fields are dropped.
    ASSERT_NE(first->Find("B"), nullptr);
    EXPECT_EQ(*first->Find("B"), "");
    const RefRow* second = table.Find("2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(*second->Find("B"), "z");
    EXPECT_EQ(second->cells().size(), 3u);
}

// The row key is cut from the raw line while the cell is trimmed. With a second column the
// carriage return would sit on the last cell and vanish in trimming; with one column it stays on
// the key. A row of one cell counts as a row here because the table has a single field, unlike "7"
// in the two-field case above.
TEST(D2TableMgr, SingleFieldRowKeyKeepsItsCarriageReturn) {
    RefTable table = D2TableMgr::LoadTableByText("t", "types\r\nKey\r\nabc\r\n");
    ASSERT_EQ(Keys(table), std::vector<std::string>{"abc\r"});
    EXPECT_EQ(*table.Find("abc\r")->Find("Key"), "abc");
}

TEST(D2TableMgr, CallerChoosesFieldAndContentLines) {
    // Field names on line 1, line 2 ignored, rows from line 3.
    RefTable table = D2TableMgr::LoadTableByText("t", "Key\tA\nnot\ta row\n1\tx\n", 1, 3);
    EXPECT_EQ(Keys(table), std::vector<std::string>{"1"});
}

TEST(D2TableMgr, ByteOrderMarkIsNotPartOfTheFirstField) {
    RefTable table = D2TableMgr::LoadTableByText("t", "\xEF\xBB\xBFKey\tA\n1\tx\n", 1, 2);
    ASSERT_EQ(table.Count(), 1);
    EXPECT_NE(table.Find("1")->Find("Key"), nullptr);
}

TEST(D2TableMgr, MissingTextGivesAnEmptyTable) {
    engine::LogCapture log;
    // An absent text is not an error at this level: the result is empty and nothing at all is
    // logged.
    EXPECT_TRUE(D2TableMgr::LoadTable("t", std::nullopt).empty());
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(D2TableMgr::LoadTable("t", std::string("c\nKey\tA\n1\tx\n")).Count(), 1);
}

}  // namespace
}  // namespace game
