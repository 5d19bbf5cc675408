/*
 * Loads short tables into the record classes' shared maps and checks the finders built on them: by
 * key, by another column, by level and floor, and by random draw. Every test loads its rows before
 * looking anything up, and the fixture resets the runtime on both sides because the maps are
 * static. A search without a match gives null or an empty list, and only some record types also
 * log an error.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reset.h"
#include "game/refdata/D2TableMgr.h"
#include "game/refdata/RefBuilding.h"
#include "game/refdata/RefCorpse.h"
#include "game/refdata/RefInformation.h"
#include "game/refdata/RefTask.h"
#include "game/refdata/RefUnits.h"
#include "game/refdata/RefUpgradeData.h"

namespace game {
namespace {

// Takes both the target map and the table name from the record type, so one call is enough for any
// record class with a cacheMap. The text needs the usual comment line and field line before its
// rows.
template <class T>
void Load(const std::string& text) {
    D2TableMgr::LoadByTable(T::cacheMap(),
                            D2TableMgr::LoadTableByText(D2TableMgr::TableNameOf<T>(), text));
}

class RefLookups : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetRuntime(); }
    void TearDown() override { engine::ResetRuntime(); }
};

TEST_F(RefLookups, BuildingFloorsByLevelAndLayer) {
    Load<RefBuilding>(
        "floors\nIndex\tLevel\tLayer\tMaxLife\tUnlockCoin\tBuildOffset\n"
        "1\t1\t1\t100\t0\t1.2\n"
        "2\t1\t2\t250.5\t1e3\t1.2\n"
        "3\t2\t1\t900\t0\t1.4\n"
        "4\t1\t2\t999\t0\t1.2\n");
    std::vector<const RefBuilding*> level1 = RefBuilding::GetBuilding(1);
    ASSERT_EQ(level1.size(), 3u);
    EXPECT_EQ(level1[0]->Index, 1);
    // Matches come in load order: rows 1, 2 and 4 are of level 1 and row 3 is of level 2, so the
    // third match is Index 4.
    EXPECT_EQ(level1[2]->Index, 4);
    // The first row of that level and floor wins.
    const RefBuilding* floor = RefBuilding::GetBuilding(1, 2);
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->Index, 2);
    EXPECT_EQ(floor->MaxLife, 250.5f);
    EXPECT_EQ(floor->UnlockCoin, 1000.0);
    // 1.2 has no exact binary form; the exact comparison holds because the cell text and the
    // literal round to the same float.
    EXPECT_EQ(floor->BuildOffset, 1.2f);
    // Level 2 has only layer 1, so both columns must match for a floor to be found.
    EXPECT_EQ(RefBuilding::GetBuilding(2, 2), nullptr);
    EXPECT_TRUE(RefBuilding::GetBuilding(3).empty());
}

// The two rows cross over: Id 0 has Index 6 and Id 6 has Index 0. A lookup by the wrong column
// would thus return the other row instead of null, and the Id checks below would catch it.
TEST_F(RefLookups, UpgradesAreFoundByIndexNotById) {
    Load<RefUpgradeData>(
        "upgrades\nId\tIndex\tUpgradeItem\tMaxLevel\tBaseCost\tCostAdd\tIcon\tTittle\t"
        "GainPerLevel\tUsePercent\tContent\tUpgradeType\n"
        "0\t6\tGrowCapacity\t10\t5\t1.5\ti\t容量\t1\tfalse\tc\tCommon\n"
        "6\t0\tzombielife\t20\t5\t1.2\ti\t生命\t0.1\ttrue\tc\tepic\n");
    const RefUpgradeData* six = RefUpgradeData::GetRef(6);
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(six->Id, 0);
    EXPECT_EQ(six->UpgradeItem, EnumUpgradeItem::GrowCapacity);
    const RefUpgradeData* zero = RefUpgradeData::GetRef(0);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->Id, 6);
    EXPECT_EQ(zero->UpgradeType, EnumUpgradeType::Epic);
    EXPECT_TRUE(zero->UsePercent);
    engine::LogCapture log;
    // An unknown Index is silent here, unlike the key lookups of the other record types in the
    // next test.
    EXPECT_EQ(RefUpgradeData::GetRef(5), nullptr);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(RefLookups, MissingKeysNameTheTableAndTheKey) {
    Load<RefUnits>("u\nUnitsID\tPart\n0\tK\n1\tM\n");
    ASSERT_NE(RefUnits::GetRef(1), nullptr);
    EXPECT_EQ(RefUnits::GetRef(1)->Part, "M");
    engine::LogCapture log;
    EXPECT_EQ(RefUnits::GetRef(2), nullptr);
    // From here on the tables were not loaded in this test, so an empty map gives the same kind of
    // message as a loaded one that lacks the key.
    EXPECT_EQ(RefTask::GetRef(7), nullptr);
    EXPECT_EQ(RefBuilding::GetRef(-1), nullptr);
    EXPECT_EQ(RefCorpse::GetRef(3), nullptr);
    EXPECT_EQ(RefInformation::GetRef(0), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "error RefUnits key:2"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "error RefTask key:7"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "error RefBuilding key:-1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "error RefCorpse key:3"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "error RefInformation key:0"));
}

TEST_F(RefLookups, TaskColumnsAndAnEmptyAddWay) {
    Load<RefTask>(
        "t\nIndex\tTaskID\tLevel\tTaskTarget\tTargetCount\tTaskAddWay\tReward\tDesc\tRewardType\n"
        "1\t101\t1\tProduceZombies\t50\tAnyTime\t120\t生产{0}只僵尸\tAddCoin\n"
        "2\t102\t1\tUnlockFloor\t3\t\t5\t解锁第{0}层\tDiamond\n");
    const RefTask* first = RefTask::GetRef(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->TaskTarget, TaskTarget::ProduceZombies);
    EXPECT_EQ(first->TargetCount, 50.0);
    EXPECT_EQ(first->TaskAddWay, TaskAddWay::AnyTime);
    EXPECT_EQ(first->RewardType, RewardType::AddCoin);
    EXPECT_EQ(first->Desc, "生产{0}只僵尸");
    // No TaskAddWay value has the number 0, so the empty cell can only be compared through a cast.
    EXPECT_EQ(static_cast<int>(RefTask::GetRef(2)->TaskAddWay), 0);
}

TEST_F(RefLookups, CorpsePrefabDrawCoversEveryName) {
    Load<RefCorpse>(
        "c\nIndex\tId\tUnlockLevel\tPrefabName\tCorpseType\tMaxLevel\tBaseCost\tUnlockCost\t"
        "CostAdd\tGainPerLevel\tIcon\tTittle\tUsePercent\tContent\tEffect\n"
        "0\t0\t1\tA;B;C\tCommon\t1\t0\t0\t1\t0\ti\t僵尸\tfalse\tc\te{0}\n"
        "1\t1\t1\t\tSpeed\t10\t5\t50\t1.2\t0.1\ti\t快\tfalse\tc\t速度{0}\n");
    const RefCorpse* common = RefCorpse::GetRef(0);
    ASSERT_NE(common, nullptr);
    ASSERT_EQ(common->PrefabName.size(), 3u);
    // The fixed seed makes the draws repeatable. If the three names are equally likely, 200 draws
    // miss one of them with a chance of about 3 * (2/3)^200, which is below 10^-34.
    engine::Random::InitState(7);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(common->GetRandomPrefabName());
    // Comparing whole sets also rules out any name that is not in the cell, such as an empty one
    // or the unsplit "A;B;C".
    EXPECT_EQ(seen, (std::set<std::string>{"A", "B", "C"}));
    // A row without models gives no name rather than reading past an empty list.
    EXPECT_EQ(RefCorpse::GetRef(1)->GetRandomPrefabName(), "");
    EXPECT_EQ(RefCorpse::GetRef(1)->CorpseType, EnumCorpseType::Speed);
}

}  // namespace
}  // namespace game
