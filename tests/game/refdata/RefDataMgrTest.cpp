/*
 * Runs the start-up loading of the data tables against files written to a temporary directory. The
 * fixture points the resource root there, each test writes the files it needs before it calls the
 * manager, and the outcome is read from the log and from the record classes' shared maps. Those
 * maps and the root outlive a single test, so the runtime is reset before and after each one and
 * the root is put back at the end.
 */
#include "game/refdata/RefDataMgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "game/refdata/RefBuilding.h"
#include "game/refdata/RefCorpse.h"
#include "game/refdata/RefInformation.h"
#include "game/refdata/RefLanguage.h"
#include "game/refdata/RefTask.h"
#include "game/refdata/RefUnits.h"
#include "game/refdata/RefUpgradeData.h"
#include "tests/support/TempDir.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class RefDataMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetRuntime();
        root_ = temp_.path();
        // ofstream creates no directories, so this one has to exist before the first Write.
        fs::create_directories(root_ / "refdata");
        engine::Resources::SetRoot(root_.string());
    }
    void TearDown() override {
        // The root is process-wide; left as it was, later tests in the same run would look for
        // their resources in the temporary directory. The macro must expand to a string literal
        // for the two parts to join.
        engine::Resources::SetRoot(FLOORFALL_SOURCE_DIR "/resources");
        engine::ResetRuntime();
    }
    void Write(const std::string& name, const std::string& text) {
        // Binary mode keeps "\n" from becoming "\r\n" on Windows. The unnamed stream is closed at
        // the end of the statement, so the text is on disk before anything loads it.
        std::ofstream(root_ / "refdata" / (name + ".txt"), std::ios::binary) << text;
    }
    testing_support::TempDir temp_{"refdata"};
    fs::path root_;
};

TEST_F(RefDataMgrTest, InitBasicLoadsEveryTableInItsOrder) {
    Write("units", "u\nUnitsID\tPart\n0\tK\n");
    Write("language", "l\nKey\tCN\n研究\t研究\n");
    Write("building",
          "b\nIndex\tLevel\tLayer\tMaxLife\tUnlockCoin\tBuildOffset\n1\t1\t1\t10\t0\t1\n");
    Write("corpse",
          "c\nIndex\tId\tUnlockLevel\tPrefabName\tCorpseType\tMaxLevel\tBaseCost\tUnlockCost\t"
          "CostAdd\tGainPerLevel\tIcon\tTittle\tUsePercent\tContent\tEffect\n"
          "0\t0\t1\tZ\tCommon\t1\t0\t0\t1\t0\ti\t僵尸\tfalse\tc\t{0}\n");
    Write("upgradedata",
          "u\nId\tIndex\tUpgradeItem\tMaxLevel\tBaseCost\tCostAdd\tIcon\tTittle\tGainPerLevel\t"
          "UsePercent\tContent\tUpgradeType\n0\t0\tZombieLife\t10\t5\t1.2\ti\tt\t0."
          "1\ttrue\tc\tCommon\n");
    // No task table at all: reported, and the game goes on without tasks.
    Write("information",
          "i\nIndex\tTittle\tIcon\tBtnTip\tContent\tRewardType\tRewardCount\n0\tt\ti\tb\tc\tNone\t0"
          "\n");

    engine::LogCapture log;
    RefDataMgr::Instance()->InitBasic();

    std::vector<std::string> starts;
    // rfind with position 0 can match only at the front, which makes it a prefix test. The end
    // messages share that prefix and are left out by the search for "start".
    for (const auto& e : log.entries())
        if (e.message.rfind("LoadTable:<", 0) == 0 && e.message.find("start") != std::string::npos)
            starts.push_back(e.message);
    EXPECT_EQ(starts, (std::vector<std::string>{
                          "LoadTable:<units> start ...", "LoadTable:<language> start ...",
                          "LoadTable:<building> start ...", "LoadTable:<corpse> start ...",
                          "LoadTable:<upgradedata> start ...", "LoadTable:<task> start ...",
                          "LoadTable:<information> start ..."}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Failed Load_RefData from refdata/task"));
    // The missing file leaves an empty table, and its load still runs through to the end message;
    // the information table after it is loaded as usual.
    EXPECT_TRUE(log.Contains("LoadTable:<task> end !!! cnt:0"));
    EXPECT_TRUE(log.Contains("LoadTable:<units> end !!! cnt:1"));
    EXPECT_EQ(RefUnits::cacheMap().Count(), 1);
    EXPECT_EQ(RefLanguage::cacheMap().Count(), 1);
    EXPECT_EQ(RefBuilding::cacheMap().Count(), 1);
    EXPECT_EQ(RefCorpse::cacheMap().Count(), 1);
    EXPECT_EQ(RefUpgradeData::cacheMap().Count(), 1);
    EXPECT_EQ(RefTask::cacheMap().Count(), 0);
    EXPECT_EQ(RefInformation::cacheMap().Count(), 1);

    // A restart of the runtime forgets the tables, so the next start loads them afresh.
    engine::ResetRuntime();
    EXPECT_EQ(RefUnits::cacheMap().Count(), 0);
}

// Rows whose record keys differ but which name the same saved state: the later one is refused
// at load with the file, its line and the earlier row's line, and the earlier one is kept.
TEST_F(RefDataMgrTest, ARowThatWouldShareAnotherRowsSavedStateIsATableError) {
    struct Case {
        const char* table;
        const char* header;
        const char* first;
        const char* second;  // another record key, the same saved state
        const char* mentions;
        // Each record type has its own static map, so the count is reached through a lambda
        // without captures, which converts to this plain function pointer.
        int (*count)();
    };
    const Case cases[] = {
        {"corpse",
         "Index\tId\tUnlockLevel\tPrefabName\tCorpseType\tMaxLevel\tBaseCost\tUnlockCost\t"
         "CostAdd\tGainPerLevel\tIcon\tTittle\tUsePercent\tContent\tEffect",
         "0\t4\t1\tZ\tCommon\t1\t0\t0\t1\t0\ti\tt\tfalse\tc\t{0}",
         "1\t4\t1\tZ\tSpeed\t1\t0\t0\t1\t0\ti\tt\tfalse\tc\t{0}", "Id 4",
         [] { return RefCorpse::cacheMap().Count(); }},
        {"task",
         "Index\tTaskID\tLevel\tTaskTarget\tTargetCount\tTaskAddWay\tReward\tDesc\tRewardType",
         "1\t101\t1\tProduceZombies\t30\tAnyTime\t120\td\tAddCoin",
         "2\t101\t1\tProduceZombies\t60\tAnyTime\t120\td\tAddCoin", "TaskID 101",
         [] { return RefTask::cacheMap().Count(); }},
        {"upgradedata",
         "Id\tIndex\tUpgradeItem\tMaxLevel\tBaseCost\tCostAdd\tIcon\tTittle\tGainPerLevel\t"
         "UsePercent\tContent\tUpgradeType",
         "1\t7\tZombieLife\t50\t8\t1.25\ti\tt\t0.1\ttrue\tc\tCommon",
         "2\t7\tAttack\t50\t8\t1.25\ti\tt\t0.1\ttrue\tc\tCommon", "Index 7",
         [] { return RefUpgradeData::cacheMap().Count(); }},
    };
    // Files from earlier cases stay in the directory and are loaded again by the later InitBasic
    // calls, repeating their errors. The table name at the start of the expected message tells the
    // cases apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Empties the shared maps, so the count below reflects only this pass and not rows loaded
        // in the one before.
        engine::ResetRuntime();
        Write(c.table,
              std::string("comment\n") + c.header + "\n" + c.first + "\n" + c.second + "\n");
        engine::LogCapture log;
        // The clash is logged and the row refused; no exception leaves InitBasic.
        EXPECT_NO_THROW(RefDataMgr::Instance()->InitBasic());
        EXPECT_EQ(c.count(), 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                                 std::string(c.table) + ".txt line 4: " + c.mentions +
                                     " is already taken by the row at line 3"));
    }
}

TEST_F(RefDataMgrTest, InitReportsItsStartAndEndAndFinishesAtOnce) {
    engine::LogCapture log;
    std::unique_ptr<engine::Routine> init = RefDataMgr::Instance()->Init();
    ASSERT_NE(init, nullptr);
    EXPECT_TRUE(log.entries().empty()) << "nothing happens before the routine runs";
    // The routine runs only when stepped, and a single step takes it to its end.
    EXPECT_EQ(init->Step().kind(), engine::Yield::Kind::Done);
    // Exactly two entries also means that no table was loaded here, since each load logs lines of
    // its own; that work belongs to InitBasic.
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(log.entries()[0].message, "RefDataMgr Init Start!!!");
    EXPECT_EQ(log.entries()[1].message, "RefDataMgr Init End!!!");
}

}  // namespace
}  // namespace game
