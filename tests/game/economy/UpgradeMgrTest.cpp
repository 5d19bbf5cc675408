// Upgrades on the shipped table: prices of common and epic upgrades at two game levels, buying
// with coins and with diamonds, levels for an advertisement, resets at a level rise, the gains
// per effect, the hint, and what each change tells the rest of the game.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/Send.h"
#include "game/economy/TaskMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/persistence/LocalDataBuffer.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

class UpgradeTest : public testing_support::GameFixture {
protected:
    static UpgradeData* Up(int index) { return UpgradeMgr::Instance()->GetUpgradeData(index); }
};

TEST_F(UpgradeTest, CommonPricesGrowGeometricallyWithTheLevelFactorEpicOnesLinearly) {
    Boot();
    struct Row {
        int index;
        double level1[3];
        double level2[3];
    };
    const Row rows[] = {
        {1, {10, 12.5, 15.625}, {100, 125, 156.25}},     // attack, 10 x 1.25^n
        {5, {500, 2500, 12500}, {5000, 25000, 125000}},  // extra zombies, 500 x 5^n
        {10, {3, 3, 3}, {3, 3, 3}},                      // epic revenue, 3 + 0 x n diamonds
        {13, {3, 3, 3}, {3, 3, 3}},                      // epic refill, 3 + 0 x n diamonds
    };
    for (int gameLevel : {1, 2}) {
        Game()->Level->SetValue(gameLevel);
        for (const Row& r : rows)
            for (int lvl = 0; lvl < 3; ++lvl)
                EXPECT_DOUBLE_EQ(Up(r.index)->GetCost(lvl),
                                 (gameLevel == 1 ? r.level1 : r.level2)[lvl])
                    << "Index " << r.index << " level " << lvl << " game level " << gameLevel;
    }
}

TEST_F(UpgradeTest, CoinsBuyCommonLevelsUntilTheyRunShortThenAnAdvertisementIsOffered) {
    Boot();
    Game()->Coin->SetValue(30);
    UpgradeData* attack = Up(1);
    EXPECT_TRUE(attack->TryLevelUp());
    EXPECT_TRUE(attack->TryLevelUp());
    EXPECT_EQ(attack->Level(), 2);
    EXPECT_DOUBLE_EQ(Game()->Coin->Value(), 7.5);
    EXPECT_FALSE(attack->CanLevelUpByCoin());
    EXPECT_FALSE(attack->TryLevelUp());  // 15.625 > 7.5: nothing is charged
    EXPECT_DOUBLE_EQ(Game()->Coin->Value(), 7.5);
    EXPECT_TRUE(attack->CanLevelUpByAd());

    // The same coins buy no life at game level 2, where its first level costs 80, not 8.
    Game()->Level->SetValue(2);
    Game()->Coin->SetValue(30);
    EXPECT_FALSE(Up(0)->TryLevelUp());
    EXPECT_EQ(Up(0)->Level(), 0);
    EXPECT_DOUBLE_EQ(Game()->Coin->Value(), 30.0);
    Game()->Coin->SetValue(80);
    EXPECT_TRUE(Up(0)->TryLevelUp());
    EXPECT_DOUBLE_EQ(Game()->Coin->Value(), 0.0);
}

TEST_F(UpgradeTest, DiamondsBuyEpicLevelsAndCoinsDoNot) {
    Boot();
    Game()->Coin->SetValue(1e9);
    Game()->Diamond->SetValue(4);
    UpgradeData* revenue = Up(10);
    EXPECT_TRUE(revenue->TryLevelUp());  // 3
    EXPECT_EQ(Game()->Diamond->Value(), 1);
    EXPECT_FALSE(revenue->TryLevelUp());  // 3 > 1
    EXPECT_EQ(Game()->Diamond->Value(), 1);
    EXPECT_DOUBLE_EQ(Game()->Coin->Value(), 1e9);
    EXPECT_FALSE(revenue->CanLevelUpByAd());  // never offered for an epic upgrade
    Game()->Diamond->SetValue(3);
    EXPECT_TRUE(revenue->TryLevelUp());  // exactly enough
    EXPECT_EQ(Game()->Diamond->Value(), 0);
    EXPECT_EQ(revenue->Level(), 2);
}

TEST_F(UpgradeTest, AnAdvertisementGrantsWhat240SecondsOfIncomePayForAtLeastOneNeverPastTheTop) {
    Boot();
    UpgradeData* attack = Up(1);
    EXPECT_EQ(attack->GetFreeUpgradeLevel(), 1);  // no income at all

    StandUpScene(10);  // 1 coin a second: 240 coins to spend
    // 10 + 12.5 + ... : eight levels cost 198.4, the ninth would bring it to 258.
    EXPECT_EQ(attack->GetFreeUpgradeLevel(), 8);
    // The epic budget is 100 diamonds, far more than all six levels (2 + 3 + ... + 7 = 27):
    // never past the top.
    EXPECT_EQ(Up(10)->GetFreeUpgradeLevel(), 6);

    StandUpScene(1000000);
    UpgradeData* grow = Up(3);
    grow->LevelUp(17);
    EXPECT_EQ(grow->GetFreeUpgradeLevel(), 3);  // only three levels are left
    grow->LevelUp(grow->GetFreeUpgradeLevel());
    EXPECT_TRUE(grow->IsMaxLevel());
    EXPECT_EQ(grow->Level(), 20);
    EXPECT_FALSE(grow->CanLevelUpByAd());
}

TEST_F(UpgradeTest, ALevelChangeIsOneResearchAndOneMessageWhateverItsSize) {
    Boot();
    std::vector<UpgradeData*> sent;
    struct Probe {
        std::vector<UpgradeData*>* out;
        void On(const MsgArgs& a) { out->push_back(a.Get<UpgradeData*>(0)); }
    } probe{&sent};
    Send::RegisterMsg(SendType::Upgrade, engine::MakeHandler(&probe, &Probe::On));
    std::vector<int> levels;
    struct Levels {
        std::vector<int>* out;
        void On(int l) { out->push_back(l); }
    } heard{&levels};
    Up(4)->OnLevelUp.Add(engine::MakeHandler(&heard, &Levels::On));

    TaskData* research = nullptr;  // level 1's first research task, counting from the start
    for (const auto& t : TaskMgr::Instance()->taskDataList)
        if (t->TaskId() == 102) research = t.get();
    ASSERT_NE(research, nullptr);

    Up(4)->LevelUp(3);
    EXPECT_EQ(Up(4)->Level(), 3);
    EXPECT_EQ(research->TaskNum.Value(), 1.0);
    Up(4)->LevelUp(0);   // nothing to add: no change, no research
    Up(4)->LevelUp(-2);  // and never a level taken away
    EXPECT_EQ(Up(4)->Level(), 3);
    EXPECT_EQ(research->TaskNum.Value(), 1.0);
    EXPECT_EQ(sent, (std::vector<UpgradeData*>{Up(4)}));
    EXPECT_EQ(levels, (std::vector<int>{3}));
    Send::UnregisterMsg(SendType::Upgrade, engine::MakeHandler(&probe, &Probe::On));
}

TEST_F(UpgradeTest, ALevelRiseResetsCommonUpgradesOnlyWithoutCountingResearch) {
    Boot();
    Seconds(0.5f);
    Up(2)->LevelUp(5);   // common revenue +50 %
    Up(10)->LevelUp(1);  // epic revenue +50 %
    Up(0)->LevelUp(4);
    EXPECT_FLOAT_EQ(UpgradeMgr::Instance()->GetGainAdd(EnumUpgradeItem::Revenue), 1.0f);
    TaskData* research = TaskMgr::Instance()->taskDataList[1].get();
    const double counted = research->TaskNum.Value();

    std::vector<int> levels;
    struct Levels {
        std::vector<int>* out;
        void On(int l) { out->push_back(l); }
    } heard{&levels};
    Up(0)->OnLevelUp.Add(engine::MakeHandler(&heard, &Levels::On));
    Game()->LevelUp();

    EXPECT_EQ(Up(2)->Level(), 0);
    EXPECT_EQ(Up(0)->Level(), 0);
    EXPECT_EQ(Up(10)->Level(), 1);
    EXPECT_FLOAT_EQ(UpgradeMgr::Instance()->GetGainAdd(EnumUpgradeItem::Revenue), 0.5f);
    EXPECT_EQ(levels, (std::vector<int>{0}));
    EXPECT_EQ(research->TaskNum.Value(), counted);

    // Kept across a restart as they stand.
    QuitAndBoot();
    EXPECT_EQ(Up(10)->Level(), 1);
    EXPECT_EQ(Up(2)->Level(), 0);
}

TEST_F(UpgradeTest, TheHintIgnoresTheCapacityUpgrade) {
    Boot();
    for (const auto& up : UpgradeMgr::Instance()->UpgradeList)
        if (up->RefData->UpgradeType == EnumUpgradeType::Common &&
            up->RefData->UpgradeItem != EnumUpgradeItem::GrowCapacity)
            up->LevelUp(up->RefData->MaxLevel);
    Game()->Coin->SetValue(30);
    EXPECT_TRUE(Up(6)->CanLevelUpByCoin());
    EXPECT_FALSE(UpgradeMgr::Instance()->HasUpgrade());
    Game()->Diamond->SetValue(3);  // the floor discount costs 3
    EXPECT_TRUE(UpgradeMgr::Instance()->HasUpgrade());
}

TEST_F(UpgradeTest, ASavedLevelOutsideTheTableIsBroughtBackAndSaved) {
    LocalDataBuffer::SetInt("upgrade_Item3", 99);
    LocalDataBuffer::SetInt("upgrade_Item4", -5);
    LocalDataBuffer::SaveAll();
    Restart();
    Boot();
    EXPECT_EQ(Up(3)->Level(), 20);
    EXPECT_EQ(Up(4)->Level(), 0);
    EXPECT_EQ(LocalDataBuffer::GetInt("upgrade_Item3"), 20);
    EXPECT_EQ(UpgradeMgr::Instance()->GetUpgradeData(7), nullptr);  // no row has Index 7
}

}  // namespace
