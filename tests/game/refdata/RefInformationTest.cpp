#include "game/refdata/RefInformation.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Reset.h"
#include "game/refdata/D2TableMgr.h"

namespace game {
namespace {

class RefInformationTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetRuntime(); }
    void TearDown() override { engine::ResetRuntime(); }

    static void Load(const std::string& rows) {
        D2TableMgr::LoadByTable(
            RefInformation::cacheMap(),
            D2TableMgr::LoadTableByText(
                "information",
                "tips\nIndex\tTittle\tIcon\tBtnTip\tContent\tRewardType\tRewardCount\n" + rows));
    }
};

TEST_F(RefInformationTest, RewardTipsAreListedInLoadOrder) {
    Load(
        "0\ta\ti\tb\tc\tNone\t0\n1\ta\ti\tb\tc\tDiamond\t3\n2\ta\ti\tb\tc\t\t0\n"
        "3\ta\ti\tb\tc\tDoubleGet\t60\n");
    const auto& rewards = RefInformation::rewardInformations();
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0]->Index, 1);
    EXPECT_EQ(rewards[1]->Index, 3);
    EXPECT_EQ(rewards[1]->RewardCount, 60);
}

TEST_F(RefInformationTest, AFifthOfTheDrawsComeFromTheRewardTips) {
    // Five tips, two with rewards: reward tips come up 0.2 + 0.8 * 2/5 = 52 % of the time.
    Load(
        "0\ta\ti\tb\tc\tNone\t0\n1\ta\ti\tb\tc\tAddCoin\t60\n2\ta\ti\tb\tc\tNone\t0\n"
        "3\ta\ti\tb\tc\tNone\t0\n4\ta\ti\tb\tc\tDiamond\t2\n");
    engine::Random::InitState(12345);
    std::map<int, int> counts;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        const RefInformation* tip = RefInformation::GetRandomInformation();
        ASSERT_NE(tip, nullptr);
        ++counts[tip->Index];
    }
    EXPECT_EQ(counts.size(), 5u);
    const double rewardShare = (counts[1] + counts[4]) / static_cast<double>(draws);
    EXPECT_NEAR(rewardShare, 0.52, 0.02);
    // Each plain tip comes only from the second branch: 0.8 / 5 = 16 %.
    for (int plain : {0, 2, 3})
        EXPECT_NEAR(counts[plain] / static_cast<double>(draws), 0.16, 0.015);
}

TEST_F(RefInformationTest, WithoutRewardTipsEveryDrawComesFromAllTips) {
    Load("0\ta\ti\tb\tc\tNone\t0\n1\ta\ti\tb\tc\tNone\t0\n");
    engine::Random::InitState(3);
    for (int i = 0; i < 200; ++i)
        ASSERT_NE(RefInformation::GetRandomInformation(), nullptr);
}

TEST_F(RefInformationTest, AReplacedRewardTipStaysValid) {
    // "x" and "0" both read as key 0: the second row replaces the first in the map, while the
    // reward list still holds the first record as it was loaded.
    Load("x\ta\ti\tb\tc\tDiamond\t3\n0\ta\ti\tb\tc\tAddCoin\t9\n");
    ASSERT_EQ(RefInformation::cacheMap().Count(), 1);
    ASSERT_EQ(RefInformation::rewardInformations().size(), 2u);
    EXPECT_EQ(RefInformation::rewardInformations()[0]->RewardCount, 3);
    EXPECT_EQ(RefInformation::GetRef(0)->RewardCount, 9);
}

}  // namespace
}  // namespace game
