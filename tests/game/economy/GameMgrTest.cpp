// The game level, the coins and the income: what the building's zombies earn under each bonus,
// the cadence of the income step, the level rise and its resets, and the check at start-up of
// a building saved as fallen.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "game/economy/RewardMgr.h"
#include "game/economy/TaskMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/persistence/LocalDataBuffer.h"
#include "game/zombies/CorpseMgr.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

class GameMgrTest : public testing_support::GameFixture {};

struct IncomeCase {
    const char* name;
    int level;
    int zombies;
    int revenueLevels;      // the coin upgrade of revenue (+10 % a level)
    int epicRevenueLevels;  // the diamond one (+50 % a level)
    float runBonus;
    bool doubleGet;
    float perSecond;
};

class Income : public GameMgrTest, public testing::WithParamInterface<IncomeCase> {};

TEST_P(Income, FollowsZombiesLevelUpgradesRunBonusAndBoost) {
    const IncomeCase& c = GetParam();
    Boot();
    Game()->Level->SetValue(c.level);
    UpgradeMgr* upgrades = UpgradeMgr::Instance();
    if (c.revenueLevels) upgrades->GetUpgradeData(2)->LevelUp(c.revenueLevels);
    if (c.epicRevenueLevels) upgrades->GetUpgradeData(10)->LevelUp(c.epicRevenueLevels);
    if (c.doubleGet) RewardMgr::Instance()->GetRewardData(RewardType::DoubleGet)->AddReward(600);
    StandUpScene(c.zombies, c.runBonus);

    EXPECT_FLOAT_EQ(Game()->GetEarnPerSec(), c.perSecond);
    const double before = Game()->Coin->Value();
    Game()->AddCoin();
    EXPECT_DOUBLE_EQ(Game()->Coin->Value() - before, static_cast<double>(c.perSecond / 10.0f));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Income,
    testing::Values(
        IncomeCase{"EmptyBuildingEarnsNothingWhateverTheBonus", 3, 0, 5, 2, 3.0f, true, 0.0f},
        IncomeCase{"OneZombieAtLevelOne", 1, 1, 0, 0, 1.0f, false, 0.1f},
        IncomeCase{"FiveZombiesAtLevelThreeEarnFiftyASecond", 3, 5, 0, 0, 1.0f, false, 50.0f},
        IncomeCase{"RevenueUpgradeAtLevelTwo", 2, 4, 3, 0, 1.0f, false, 5.2f},
        IncomeCase{"CommonAndEpicRevenueAddUp", 1, 7, 10, 2, 1.1f, false, 2.31f},
        IncomeCase{"RunBonusAndDoubleIncomeAtLevelFour", 4, 2, 0, 1, 1.25f, true, 750.0f}),
    [](const testing::TestParamInfo<IncomeCase>& info) { return info.param.name; });

TEST_F(GameMgrTest, WithoutALevelSceneThereIsNothingToEarn) {
    Boot();
    Game()->SetCurLevel(0);  // no scene on screen
    Game()->SetBuildingCorpseCount(10);
    EXPECT_EQ(Game()->GetEarnPerSec(), 0.0f);
    EXPECT_FLOAT_EQ(Game()->GetIncomePerCorpse(10), 1.0f);
}

TEST_F(GameMgrTest, ALongFrameTakesEveryStepItHoldsAndTheRestCarriesOver) {
    Boot();
    Game()->Level->SetValue(3);
    StandUpScene(5);  // 5 coins a step
    engine::Time::SetMaximumDeltaTime(1.0f);

    Frames(1, 0.35f);  // three steps, 0.05 s left over
    EXPECT_DOUBLE_EQ(Game()->Coin->Value(), 15.0);
    Frames(1, 0.06f);  // 0.11 s: the fourth
    EXPECT_DOUBLE_EQ(Game()->Coin->Value(), 20.0);

    // Short frames gather up to the step.
    Game()->Coin->SetValue(0);
    Frames(1, 0.08f);  // 0.09 s with the 0.01 left
    EXPECT_DOUBLE_EQ(Game()->Coin->Value(), 0.0);
    Frames(1, 0.02f);
    EXPECT_DOUBLE_EQ(Game()->Coin->Value(), 5.0);
}

// Five zombies at level 3 earn 50 coins a second: ten seconds of play pay 500 at whatever frame
// rate the phone manages (give or take the one step that straddles the end).
TEST_F(GameMgrTest, TenSecondsPayTheSameAtEveryFrameRate) {
    for (int fps : {15, 30, 60, 120, 144}) {
        SCOPED_TRACE(fps);
        Boot();
        Game()->Level->SetValue(3);
        StandUpScene(5);
        Game()->Coin->SetValue(0);
        Frames(10 * fps, 1.0f / static_cast<float>(fps));
        EXPECT_GE(Game()->Coin->Value(), 495.0);
        EXPECT_LE(Game()->Coin->Value(), 500.0);
        Restart();
    }
}

TEST_F(GameMgrTest, RisingFromTwoResetsTheCoinsKeepsTheDiamondsAndResetsTheLevelsProgress) {
    Boot();
    Game()->Level->SetValue(2);
    Seconds(0.5f);  // the roster and the upgrades follow the level from here on
    Game()->Coin->SetValue(1.0e6);
    Game()->Diamond->SetValue(40);
    UpgradeMgr* upgrades = UpgradeMgr::Instance();
    ASSERT_TRUE(upgrades->GetUpgradeData(1)->TryLevelUp());
    ASSERT_TRUE(upgrades->GetUpgradeData(11)->TryLevelUp());  // epic attack, 3 diamonds
    CorpseData* speed = CorpseMgr::Instance()->GetCorpseData(EnumCorpseType::Speed);
    ASSERT_TRUE(speed->TryUnlock());

    int heard = 0;
    struct Probe {
        int* n;
        void On(int level) { *n = level; }
    } probe{&heard};
    Game()->Level->AddListener(engine::MakeHandler(&probe, &Probe::On));

    Game()->LevelUp();
    EXPECT_EQ(Game()->Level->Value(), 3);
    EXPECT_EQ(heard, 3);
    EXPECT_EQ(Game()->Coin->Value(), 0.0);
    EXPECT_EQ(Game()->Diamond->Value(), 37);
    EXPECT_EQ(upgrades->GetUpgradeData(1)->Level(), 0);
    EXPECT_EQ(upgrades->GetUpgradeData(11)->Level(), 1);
    EXPECT_FALSE(speed->IsUnlock.Value());
    EXPECT_DOUBLE_EQ(speed->UnlockCost.Value(), 15000.0);  // 150 at the level-3 factor
    ASSERT_FALSE(TaskMgr::Instance()->ShowList.empty());
    for (TaskData* task : TaskMgr::Instance()->ShowList)
        EXPECT_EQ(task->Level(), 3);
    Game()->Level->RemoveListener(engine::MakeHandler(&probe, &Probe::On));
}

TEST_F(GameMgrTest, RisingFromFourChangesNothing) {
    Boot();
    Game()->Level->SetValue(4);
    Game()->Coin->SetValue(777);
    Game()->LevelUp();
    EXPECT_EQ(Game()->Level->Value(), 4);
    EXPECT_EQ(Game()->Coin->Value(), 777.0);
}

TEST_F(GameMgrTest, ABuildingSavedAsFallenRaisesTheLevelATenthAfterStartUp) {
    Boot();
    Game()->Level->SetValue(2);
    Seconds(0.5f);
    Game()->Coin->SetValue(5000);
    ASSERT_TRUE(UpgradeMgr::Instance()->GetUpgradeData(0)->TryLevelUp());
    ASSERT_TRUE(CorpseMgr::Instance()->GetCorpseData(EnumCorpseType::Speed)->TryUnlock());
    QuitAndBoot();

    // The level scene comes up in start-up with the saved building down.
    Game()->SetCurLevel(2);
    Game()->SetBuildingAlive(false);
    EXPECT_EQ(Game()->Level->Value(), 2);
    Seconds(0.05f);
    EXPECT_EQ(Game()->Level->Value(), 2);
    Seconds(0.1f);
    EXPECT_EQ(Game()->Level->Value(), 3);
    EXPECT_EQ(Game()->Coin->Value(), 0.0);

    // The roster and the upgrades start following the level only later; they still start the
    // new level from scratch.
    Seconds(0.3f);
    EXPECT_EQ(UpgradeMgr::Instance()->GetUpgradeData(0)->Level(), 0);
    CorpseData* speed = CorpseMgr::Instance()->GetCorpseData(EnumCorpseType::Speed);
    EXPECT_FALSE(speed->IsUnlock.Value());
    EXPECT_DOUBLE_EQ(speed->UnlockCost.Value(), 15000.0);
}

TEST_F(GameMgrTest, AStandingBuildingOrAnotherLevelsSceneIsNoReasonToRise) {
    Boot();
    Game()->Level->SetValue(2);
    QuitAndBoot();
    Game()->SetCurLevel(2);
    Game()->SetBuildingAlive(true);
    Seconds(0.5f);
    EXPECT_EQ(Game()->Level->Value(), 2);

    Game()->SetCurLevel(1);
    Game()->SetBuildingAlive(false);
    Game()->CheckLevel();
    EXPECT_EQ(Game()->Level->Value(), 2);
    Game()->SetCurLevel(2);
    Game()->CheckLevel();
    EXPECT_EQ(Game()->Level->Value(), 3);
}

TEST_F(GameMgrTest, CoinsStayFiniteAndSurviveASaveWhenTheIncomeOverflows) {
    Boot();
    Game()->Level->SetValue(4);
    Game()->SetCurLevel(4);
    Game()->SetBuildingCorpseCount(INT_MAX);
    Game()->SetRunBonus(std::numeric_limits<float>::max());
    ASSERT_TRUE(std::isinf(Game()->GetEarnPerSec()));
    Game()->AddCoin();
    EXPECT_EQ(Game()->Coin->Value(), GameMgr::MaxCoin);

    Game()->SetRunBonus(std::nanf(""));
    Game()->AddCoin();
    EXPECT_EQ(Game()->Coin->Value(), GameMgr::MaxCoin);

    QuitAndBoot();
    EXPECT_EQ(Game()->Coin->Value(), GameMgr::MaxCoin);
}

TEST_F(GameMgrTest, ADamagedSavedLevelIsBroughtIntoRange) {
    LocalDataBuffer::SetInt("GameLevel", 40);
    LocalDataBuffer::SaveAll();
    Restart();
    Boot();
    EXPECT_EQ(Game()->Level->Value(), 4);
    EXPECT_FLOAT_EQ(Game()->LevelFactor(), 1000.0f);
}

}  // namespace
