// Timed boosts and grants: stacking, the countdown in play time (one second a second, at most
// one a frame), the saved remaining time across a restart, use, and what the income makes of
// the double-income boost.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/Send.h"
#include "game/economy/RewardMgr.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

class RewardTest : public testing_support::GameFixture {
protected:
    static RewardData* Reward(RewardType t) { return RewardMgr::Instance()->GetRewardData(t); }
};

TEST_F(RewardTest, FiveRecordsInOrderAndNoneForRemoveAds) {
    Boot();
    std::vector<RewardType> types;
    for (const auto& r : RewardMgr::Instance()->rewardDataList)
        types.push_back(r->Type);
    EXPECT_EQ(types, (std::vector<RewardType>{RewardType::DoubleGet, RewardType::DoubleSpeed,
                                              RewardType::AddCoin, RewardType::Diamond,
                                              RewardType::None}));
    EXPECT_EQ(Reward(RewardType::RemoveAds), nullptr);
    EXPECT_EQ(Reward(RewardType::DoubleGet)->Category, RewardCategory::Time);
    EXPECT_EQ(Reward(RewardType::AddCoin)->Category, RewardCategory::Once);
}

TEST_F(RewardTest, AGrantAddsToWhatIsLeftAlsoAfterARestart) {
    Boot();
    Reward(RewardType::DoubleGet)->AddReward(30);
    QuitAndBoot();
    RewardData* boost = Reward(RewardType::DoubleGet);
    EXPECT_EQ(boost->RewardValue(), 30.0);
    boost->AddReward(180);
    EXPECT_EQ(boost->RewardValue(), 210.0);
    Reward(RewardType::DoubleSpeed)->AddReward(120);
    Reward(RewardType::DoubleSpeed)->AddReward(120);
    EXPECT_EQ(Reward(RewardType::DoubleSpeed)->RewardValue(), 240.0);

    // Ten seconds of play take ten seconds off (the second that straddles the end may still be
    // running), at any frame rate.
    for (int fps : {15, 60, 120}) {
        SCOPED_TRACE(fps);
        const double before = boost->RewardValue();
        Frames(10 * fps, 1.0f / static_cast<float>(fps));
        EXPECT_GE(before - boost->RewardValue(), 9.0);
        EXPECT_LE(before - boost->RewardValue(), 10.0);
    }
}

TEST_F(RewardTest, ALongFrameTakesTheSecondsItHoldsAndTheRestCarriesOver) {
    Boot();
    RewardData* boost = Reward(RewardType::DoubleSpeed);
    boost->AddReward(120);
    engine::Time::SetMaximumDeltaTime(5.0f);
    Frames(1, 2.5f);  // two seconds, half a second left over
    EXPECT_EQ(boost->RewardValue(), 118.0);
    Frames(1, 0.5f);  // 1.0 s is not past the second
    EXPECT_EQ(boost->RewardValue(), 118.0);
    Frames(1, 0.25f);
    EXPECT_EQ(boost->RewardValue(), 117.0);

    // A frame longer than what is left ends the boost at 0, not below, and a new grant counts
    // its first second whole.
    boost->SetRewardValue(2);
    Frames(1, 4.5f);
    EXPECT_EQ(boost->RewardValue(), 0.0);
    boost->AddReward(5);
    Frames(1, 0.9f);
    EXPECT_EQ(boost->RewardValue(), 5.0);
}

TEST_F(RewardTest, TimeAwayDoesNotCountAndTheValueIsSavedUnderTheTypesName) {
    engine::Clock::Set(engine::DateTime::FromUnixSeconds(1'800'000'000));
    Boot();
    Reward(RewardType::DoubleGet)->AddReward(50);
    engine::App::Quit();
    EXPECT_EQ(FileValue("RewardTimeKey_typeDoubleGet"), "string:50");
    engine::Clock::Advance(engine::TimeSpan::FromSeconds(3600));
    Restart();
    Boot();
    EXPECT_EQ(Reward(RewardType::DoubleGet)->RewardValue(), 50.0);
}

TEST_F(RewardTest, GrantsOnlyAddUpAndBoostsStopAtZero) {
    Boot();
    std::vector<RewardData*> changed;
    struct Probe {
        std::vector<RewardData*>* out;
        void On(const MsgArgs& a) { out->push_back(a.Get<RewardData*>(0)); }
    } probe{&changed};
    Send::RegisterMsg(SendType::RewardDataStateChange, engine::MakeHandler(&probe, &Probe::On));

    RewardData* coins = Reward(RewardType::AddCoin);
    coins->AddReward(240);
    coins->AddReward(120);
    Seconds(3.0f);
    EXPECT_EQ(coins->RewardValue(), 360.0);  // a running total, not a countdown

    RewardData* boost = Reward(RewardType::DoubleSpeed);
    boost->AddReward(2);
    Seconds(3.0f);
    EXPECT_EQ(boost->RewardValue(), 0.0);
    EXPECT_FALSE(boost->IsReward());
    Seconds(2.0f);
    EXPECT_EQ(boost->RewardValue(), 0.0);
    // Each grant and the boost's end.
    EXPECT_EQ(changed, (std::vector<RewardData*>{coins, coins, boost, boost}));
    Send::UnregisterMsg(SendType::RewardDataStateChange, engine::MakeHandler(&probe, &Probe::On));
}

TEST_F(RewardTest, UsingMoreThanIsLeftIsLoggedAndChangesNothing) {
    Boot();
    RewardData* r = Reward(RewardType::Diamond);
    r->AddReward(5);
    std::vector<double> used;
    struct Probe {
        std::vector<double>* out;
        void On(double v) { out->push_back(v); }
    } probe{&used};
    r->RewardUse.Add(engine::MakeHandler(&probe, &Probe::On));
    engine::LogCapture log;
    r->UseReward(9);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Use Fail! left:5  to use:9"));
    EXPECT_EQ(r->RewardValue(), 5.0);
    r->UseReward(2);
    EXPECT_EQ(r->RewardValue(), 3.0);
    EXPECT_EQ(used, (std::vector<double>{2}));
}

TEST_F(RewardTest, TheIncomeStopsDoublingInTheStepAfterTheBoostEnds) {
    Boot();
    StandUpScene(10);  // 1 coin a second, 0.1 a step
    Reward(RewardType::DoubleGet)->AddReward(1);
    engine::Time::SetMaximumDeltaTime(1.0f);
    std::vector<double> coins;
    for (int i = 0; i < 4; ++i) {
        // Three income steps, then three, four (the rest adds up) and three; the boost's second
        // is past in the third.
        Frames(1, 0.34f);
        coins.push_back(Game()->Coin->Value());
    }
    // The income is counted before the boost in each frame: the third still earns double.
    EXPECT_NEAR(coins[0], 0.6, 1e-6);
    EXPECT_NEAR(coins[1], 1.2, 1e-6);
    EXPECT_NEAR(coins[2], 2.0, 1e-6);
    EXPECT_NEAR(coins[3], 2.3, 1e-6);
}

}  // namespace
