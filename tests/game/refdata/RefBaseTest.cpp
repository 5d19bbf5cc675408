/*
 * Runs cell text through the typed column readers and through the loading of whole tables. The
 * first fixture parses one row, lets a probe record read it, and hands the record back for
 * comparison with the messages captured meanwhile. Empty cells are silent zero values, while badly
 * written ones also read as zero but are reported only for some kinds. The second fixture fills a
 * map from a table, where the map key comes from the record's own key column and a record that
 * throws costs only its own row.
 */
#include "game/refdata/RefBase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "game/refdata/D2TableMgr.h"
#include "game/refdata/EnumCorpseType.h"
#include "game/refdata/TaskAddWay.h"

namespace game {
namespace {

// A record with one column of every kind the readers know.
class RefProbe : public RefBase {
public:
    static constexpr std::string_view kClassName = "RefProbe";

    // The scalar fields start at values that an empty cell never reads as, so a reader that left
    // its field untouched would show up in the tests.
    int Key = -1;
    int I = -1;
    float F = -1.0f;
    double D = -1.0;
    bool B = true;
    std::string S = "unset";
    EnumCorpseType E = EnumCorpseType::Boom;
    TaskAddWay W = TaskAddWay::OnlyTaskStart;
    std::vector<std::string> Names;
    std::vector<int> Numbers;

    std::string GetFirstKeyName() const override { return "Key"; }
    std::string_view ClassName() const override { return kClassName; }
    void LoadByLine(const RefRow& _value, int _line) override {
        // Comes first because the Get calls below pass only a column name; the row and the line
        // number for their messages reach the base through this call.
        RefBase::LoadByLine(_value, _line);
        Key = GetInt("Key");
        I = GetInt("I");
        F = GetFloat("F");
        D = GetDouble("D");
        B = GetBool("B");
        S = GetString("S");
        E = GetEnum<EnumCorpseType>("E");
        W = GetEnum<TaskAddWay>("W");
        Names = GetList<std::string>("Names");
        Numbers = GetList<int>("Numbers");
        // Lets a test make one chosen row fail: the text "throw" in column S raises after all the
        // fields have been filled.
        if (S == "throw") throw std::runtime_error("probe refused the row");
    }
    // Forwards to the list reader that takes a text and a separator instead of a column name, so
    // no row has to be loaded first.
    std::vector<int> ListFromText(std::string_view text, char separator) const {
        return GetList<int>(text, separator);
    }
};

// This order decides how tabs are counted in the test rows: in "1\t\t\t\t1" the first 1 is under
// Key and the second under B, with I, F and D empty.
constexpr const char* kFields = "Key\tI\tF\tD\tB\tS\tE\tW\tNames\tNumbers";

class RefBaseTest : public ::testing::Test {
protected:
    // ClearData is static, so what it clears is shared between records; it is called here too in
    // case a test stops before its own call.
    void TearDown() override { RefBase::ClearData(); }

    // Reads one row (line 3) of a probe table with every column present.
    RefProbe Read(const std::string& row) {
        RefTable table =
            D2TableMgr::LoadTableByText("probe", std::string("c\n") + kFields + "\n" + row + "\n");
        EXPECT_EQ(table.Count(), 1);
        RefProbe probe;
        probe.LoadByLine(table.begin()->second, 3);
        // The probe holds its own copies of what it read, so it can be returned after the shared
        // state is cleared.
        RefBase::ClearData();
        return probe;
    }
};

TEST_F(RefBaseTest, EmptyCellsReadAsZeroValuesWithoutMessages) {
    engine::LogCapture log;
    RefProbe p = Read("1\t\t\t\t\t\t\t\t\t");
    EXPECT_EQ(p.I, 0);
    EXPECT_EQ(p.F, 0.0f);
    EXPECT_EQ(p.D, 0.0);
    EXPECT_FALSE(p.B);
    EXPECT_EQ(p.S, "");
    EXPECT_EQ(p.E, EnumCorpseType::Common);
    // TaskAddWay has no value 0, and an empty cell still reads as 0.
    EXPECT_EQ(static_cast<int>(p.W), 0);
    EXPECT_TRUE(p.Names.empty());
    EXPECT_TRUE(p.Numbers.empty());
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(RefBaseTest, WellFormedCellsReadTheirValues) {
    engine::LogCapture log;
    RefProbe p = Read("1\t-42\t2.5\t1e12\tTRUE\t僵尸\tmAgE\t2\ta;b\t3;4");
    EXPECT_EQ(p.I, -42);
    EXPECT_EQ(p.F, 2.5f);
    EXPECT_EQ(p.D, 1e12);
    EXPECT_TRUE(p.B);
    EXPECT_EQ(p.S, "僵尸");
    // Enumeration cells take either form: "mAgE" matches by name whatever its case, and the "2"
    // under W matches by number.
    EXPECT_EQ(p.E, EnumCorpseType::Mage);
    EXPECT_EQ(p.W, TaskAddWay::OnlyTaskStart);
    EXPECT_EQ(p.Names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(p.Numbers, (std::vector<int>{3, 4}));
    EXPECT_TRUE(log.entries().empty());
}

// The rows stop at column W. The parser fills the missing Names and Numbers cells with empty text,
// which reads as empty lists without a message, so the messages come only from the columns under
// test.
struct CellCase {
    const char* name;
    std::string row;
    std::vector<std::string> messages;
};

void PrintTo(const CellCase& c, std::ostream* out) {
    *out << c.name;
}

// RefBaseTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadCell : public RefBaseTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(BadCell, ReportsAndReadsTheZeroValue) {
    engine::LogCapture log;
    RefProbe p = Read(GetParam().row);
    // Entries of every level are counted, so the cases with no expected messages fail on any log
    // line at all.
    EXPECT_EQ(static_cast<int>(log.entries().size()), static_cast<int>(GetParam().messages.size()));
    for (const std::string& m : GetParam().messages)
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, m)) << "missing: " << m;
    // One set of checks fits all the cases because each row has either a zero, an empty cell or a
    // bad text in these columns. W is left out, since most rows give it a valid 1.
    EXPECT_EQ(p.I, 0);
    EXPECT_EQ(p.F, 0.0f);
    EXPECT_EQ(p.D, 0.0);
    EXPECT_FALSE(p.B);
    EXPECT_EQ(p.E, EnumCorpseType::Common);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, BadCell,
    ::testing::Values(
        // Unparsable numbers are silent, including non-finite ones.
        CellCase{"NumbersThatAreNot", "1\tabc\tnan\tinf\tfalse\t\t\t1", {}},
        CellCase{"NumbersOutOfRange", "1\t99999999999\t1e99\t1e999\tfalse\t\t\t1", {}},
        CellCase{"NumberWithTrailingText", "1\t12px\t1.5.2\t0x10\tfalse\t\t\t1", {}},
        CellCase{"BoolWrittenAsNumber",
                 "1\t0\t0\t0\t1\t\t\t1",
                 {"表\"RefProbe\"：第3行第B列数据填写错误: 1"}},
        CellCase{"UnknownEnumName",
                 "1\t0\t0\t0\tfalse\t\tGhost\t1",
                 {"字段名E:填写错误 EnumCorpseType枚举不存在Ghost这个值, 将返回一个默认值"}},
        // A number is accepted only when it names a declared value.
        CellCase{"EnumNumberWithoutValue",
                 "1\t0\t0\t0\tfalse\t\t99\t1",
                 {"字段名E:填写错误 EnumCorpseType枚举不存在99这个值, 将返回一个默认值"}},
        CellCase{"ZeroForEnumWithoutZero",
                 "1\t0\t0\t0\tfalse\t\t\t0",
                 {"字段名W:填写错误 TaskAddWay枚举不存在0这个值, 将返回一个默认值"}}),
    [](const ::testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

TEST_F(RefBaseTest, ListElementsKeepTheirPlaces) {
    engine::LogCapture log;
    RefProbe p = Read("1\t\t\t\t\t\t\t\tA;B;\t1; x ;;2");
    // A trailing separator adds an empty element.
    EXPECT_EQ(p.Names, (std::vector<std::string>{"A", "B", ""}));
    // A bad element reports the cell and stands as 0; an empty one is 0 silently.
    EXPECT_EQ(p.Numbers, (std::vector<int>{1, 0, 0, 2}));
    // The message carries the element after trimming: " x " is reported as "x". The cell message
    // that follows quotes the whole cell as written.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ParseValue type:int, value:x, failed: "));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "表\"RefProbe\"：第3行第Numbers列数据填写错误: 1; x ;;2"));
    // Both entries come from the one bad element; the empty third element adds none.
    EXPECT_EQ(log.entries().size(), 2u);
}

TEST_F(RefBaseTest, MissingColumnsAreReportedForEveryReader) {
    engine::LogCapture log;
    RefTable table = D2TableMgr::LoadTableByText("probe", "c\nKey\n5\n");
    RefProbe p;
    p.LoadByLine(table.begin()->second, 9);
    RefBase::ClearData();
    EXPECT_EQ(p.Key, 5);
    // An absent column still overwrites the field, replacing "unset" with an empty text, but
    // unlike an empty cell it is reported.
    EXPECT_EQ(p.S, "");
    EXPECT_TRUE(p.Names.empty());
    for (const char* column : {"I", "F", "D", "B", "S", "E", "W", "Names", "Numbers"}) {
        EXPECT_EQ(log.Count(std::string("表\"RefProbe\"：第9行第") + column + "列数据填写错误: "),
                  1)
            << column;
    }
    // An enumeration also says which value it could not find (none).
    EXPECT_TRUE(log.Contains("字段名E:填写错误 EnumCorpseType枚举不存在这个值, 将返回一个默认值"));
    EXPECT_TRUE(log.Contains("字段名W:填写错误 TaskAddWay枚举不存在这个值, 将返回一个默认值"));
    // Nine absent columns give one message each, and the two enumerations E and W add one more
    // each: 9 + 2 = 11.
    EXPECT_EQ(log.entries().size(), 11u);
}

TEST_F(RefBaseTest, ListFromAGivenText) {
    RefProbe p;
    engine::LogCapture log;
    // An empty text passed directly is reported, whereas an empty list cell in a row is silent.
    EXPECT_TRUE(p.ListFromText("", ',').empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "原字符串：为空"));
    log.Clear();
    // The bad element stands as 0 instead of being dropped, so 6 stays in third place.
    EXPECT_EQ(p.ListFromText("4,five,6", ','), (std::vector<int>{4, 0, 6}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "字符串转换失败,原字符串为4,five,6"));
}

TEST_F(RefBaseTest, ParseValueByKind) {
    engine::LogCapture log;
    EXPECT_EQ(RefBase::ParseValue<std::string>(""), "");
    EXPECT_EQ(RefBase::ParseValue<std::string>("  x y "), "x y");
    // ParseValue returns an optional, and an empty optional never equals a plain value. Passing
    // therefore means that a 0 was really produced, and in the same way the bool check below
    // cannot mistake a failure for false.
    EXPECT_EQ(RefBase::ParseValue<int>(""), 0);
    EXPECT_EQ(RefBase::ParseValue<float>("   "), 0.0f);
    EXPECT_EQ(RefBase::ParseValue<float>(" 0.25 "), 0.25f);
    // 9000000000 is beyond the 32-bit limit of 2147483647, so this fails if the text is read
    // through a 32-bit integer on the way.
    EXPECT_EQ(RefBase::ParseValue<std::int64_t>("9000000000"), 9000000000LL);
    EXPECT_EQ(RefBase::ParseValue<bool>("False"), false);
    EXPECT_EQ(RefBase::ParseValue<EnumCorpseType>("BOOM"), EnumCorpseType::Boom);
    EXPECT_TRUE(log.entries().empty());

    // For int, blanks are not the same as an empty text: "" gives 0 but "  " fails, although float
    // reads blanks as 0. The message below shows an empty value because the text is trimmed first.
    EXPECT_FALSE(RefBase::ParseValue<int>("  ").has_value());
    EXPECT_FALSE(RefBase::ParseValue<bool>("yes").has_value());
    EXPECT_FALSE(RefBase::ParseValue<EnumCorpseType>("Ghost").has_value());
    EXPECT_TRUE(log.Contains("ParseValue type:int, value:, failed: "));
    EXPECT_TRUE(log.Contains("ParseValue type:bool, value:yes, failed: "));
    EXPECT_TRUE(log.Contains("ParseValue type:EnumCorpseType, value:Ghost, failed: "));
}

class LoadByTableTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetRuntime(); }
    // A map of the fixture's own, new for each test, so loading does not touch any record type's
    // shared map.
    RefMap<int, RefProbe> map;
};

// The parser refuses repeated first cells by their text, and "abc" and "0" differ, so both rows
// reach the map. There both keys read as 0, and 7 is the only other key, which leaves two entries
// from three rows.
TEST_F(LoadByTableTest, UnparsableKeyIsZeroAndALaterZeroReplacesIt) {
    engine::LogCapture log;
    RefTable table = D2TableMgr::LoadTableByText(
        "probe", std::string("c\n") + kFields + "\nabc\t1\n7\t2\n0\t3\n");
    EXPECT_TRUE(D2TableMgr::LoadByTable(map, table));
    ASSERT_EQ(map.Count(), 2);
    // Key 0 keeps its first place and holds the later row.
    EXPECT_EQ(map.begin()->key, 0);
    EXPECT_EQ(map.Find(0)->I, 3);
    EXPECT_EQ(map.Find(7)->I, 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "LoadTable:<probe> end !!! cnt:2"));
}

TEST_F(LoadByTableTest, ARecordThatFailsIsDroppedAndTheRestLoad) {
    engine::LogCapture log;
    RefTable table = D2TableMgr::LoadTableByText(
        "probe", std::string("c\n") + kFields + "\n1\t1\n2\t2\t\t\t\tthrow\n3\t3\n");
    D2TableMgr::LoadByTable(map, table);
    EXPECT_EQ(map.Count(), 2);
    EXPECT_FALSE(map.Contains(2));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "probe refused the row"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "probe表第4行解析错误 字段填写错误或是枚举不存在或是存在空行"));
    EXPECT_TRUE(log.Contains("LoadTable:<probe> end !!! cnt:2"));
}

TEST_F(LoadByTableTest, RowNumbersInMessagesCountHandedOverRows) {
    engine::LogCapture log;
    // The empty line is dropped by the parser, so the bad bool of file line 6 is reported as
    // the fifth row handed over.
    RefTable table = D2TableMgr::LoadTableByText(
        "probe", std::string("c\n") + kFields + "\n1\t1\n9\n2\t2\n3\t3\t\t\tmaybe\n");
    D2TableMgr::LoadByTable(map, table);
    // A bad cell, unlike an exception, does not drop its record, so all three rows are in the map.
    // Numbering starts at 3 for the first row handed over: keys 1, 2 and 3 are reported as 3, 4
    // and 5.
    EXPECT_EQ(map.Count(), 3);
    EXPECT_TRUE(log.Contains("表\"RefProbe\"：第5行第B列数据填写错误: maybe"));
}

TEST(TableName, DropsTheRefPrefixAndLowersTheRest) {
    EXPECT_EQ(D2TableMgr::TableNameOf<RefProbe>(), "probe");
}

}  // namespace
}  // namespace game
