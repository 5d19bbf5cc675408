// The zombie roster on the shipped zombie table: prices and levels, the unlock chain by coins
// and by advertisements, the special values, the spawn choice over many seeded draws, the type
// just unlocked spawned once at once, and the reset when the game level rises.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Random.h"
#include "game/core/Send.h"
#include "game/persistence/LocalDataBuffer.h"
#include "game/zombies/CorpseMgr.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

class RosterTest : public testing_support::GameFixture {
protected:
    static CorpseMgr* Roster() { return CorpseMgr::Instance(); }
    static CorpseData* Type(EnumCorpseType t) { return Roster()->GetCorpseData(t); }
    static void Unlock(EnumCorpseType t, int level = 1) {
        CorpseData* d = Type(t);
        d->DoUnlock();
        if (level > d->Level()) d->LevelUp(level - d->Level());
    }
    // Share of each type among `n` spawns.
    static std::map<EnumCorpseType, double> Spawn(int n) {
        std::map<EnumCorpseType, int> counts;
        for (int i = 0; i < n; ++i)
            ++counts[Roster()->GetCreateCorpseData()->RefData->CorpseType];
        std::map<EnumCorpseType, double> share;
        for (auto [t, c] : counts)
            share[t] = static_cast<double>(c) / n;
        return share;
    }
};

TEST_F(RosterTest, EveryRowInTableOrderWithTheCommonTypeUnlocked) {
    Boot();
    ASSERT_EQ(Roster()->CorpseDataList.size(), 8u);
    EXPECT_EQ(Roster()->CommonCorpseData, Roster()->CorpseDataList[0].get());
    EXPECT_TRUE(Roster()->CommonCorpseData->IsUnlock.Value());
    for (std::size_t i = 1; i < 8; ++i) {
        const CorpseData* d = Roster()->CorpseDataList[i].get();
        EXPECT_FALSE(d->IsUnlock.Value());
        EXPECT_EQ(d->Level(), 1);
        EXPECT_DOUBLE_EQ(d->UnlockCost.Value(), d->RefData->UnlockCost);
    }
    EXPECT_EQ(Roster()->GetUnlockCorpseData(3), Type(EnumCorpseType::Laugh));
    EXPECT_EQ(Roster()->GetUnlockCorpseData(5), nullptr);
    EXPECT_EQ(Type(EnumCorpseType::Mage)->GetCorpseType(), "MageCorpse");
    EXPECT_FLOAT_EQ(Roster()->GetProgress(), 1.0f);
}

TEST_F(RosterTest, PricesScaleWithTheLevelFactorAndLevelsStopAtTheTop) {
    Boot();
    CorpseData* speed = Type(EnumCorpseType::Speed);
    EXPECT_NEAR(speed->GetCost(1), 54.0, 1e-4);  // 40 x 1.35
    EXPECT_NEAR(speed->GetCost(2), 72.9, 1e-4);
    EXPECT_NEAR(speed->GetMaxUnlockCost(), 150.0, 1e-9);
    Game()->Level->SetValue(2);
    EXPECT_NEAR(speed->GetCost(1), 540.0, 1e-3);
    EXPECT_NEAR(speed->GetCost(2), 729.0, 1e-3);
    EXPECT_NEAR(speed->GetMaxUnlockCost(), 1500.0, 1e-9);

    Game()->Coin->SetValue(1e6);
    EXPECT_FALSE(speed->TryLevelUp());  // locked
    speed->DoUnlock();
    const double before = Game()->Coin->Value();
    EXPECT_TRUE(speed->TryLevelUp());
    EXPECT_EQ(speed->Level(), 2);
    EXPECT_DOUBLE_EQ(Game()->Coin->Value(), before - speed->GetCost(1));
    speed->LevelUp(16);
    speed->LevelUp(5);  // from 18 it stops at 20
    EXPECT_EQ(speed->Level(), 20);
    const double atTop = Game()->Coin->Value();
    EXPECT_FALSE(speed->TryLevelUp());
    EXPECT_FALSE(speed->CanLevelUpByAd());
    EXPECT_EQ(Game()->Coin->Value(), atTop);
    EXPECT_EQ(speed->GetFreeUpgradeLevel(), 1);

    // A type of a later level can be unlocked but not levelled before its level.
    Game()->Level->SetValue(1);
    CorpseData* laugh = Type(EnumCorpseType::Laugh);
    laugh->DoUnlock();
    EXPECT_FALSE(laugh->CanUse());
    EXPECT_FALSE(laugh->CanLevelUp());
    EXPECT_FALSE(laugh->CanLevelUpByAd());
}

TEST_F(RosterTest, AnAdvertisementGrantsAsManyLevelsAs240SecondsOfIncomePay) {
    Boot();
    CorpseData* speed = Type(EnumCorpseType::Speed);
    speed->DoUnlock();
    EXPECT_EQ(speed->GetFreeUpgradeLevel(), 1);  // no income
    StandUpScene(10);                            // 240 coins for 240 s
    // 54 + 72.9 = 126.9; the third level (98.4) would take it to 225.3, the fourth past 240.
    EXPECT_EQ(speed->GetFreeUpgradeLevel(), 3);
    EXPECT_TRUE(speed->CanLevelUpByAd());
    Game()->Coin->SetValue(54);
    EXPECT_FALSE(speed->CanLevelUpByAd());  // the coins cover it
}

TEST_F(RosterTest, TheChainOpensOneTypeAfterTheOther) {
    Boot();
    CorpseData* speed = Type(EnumCorpseType::Speed);
    CorpseData* giant = Type(EnumCorpseType::HighHp);
    Game()->Coin->SetValue(2000);
    EXPECT_TRUE(Roster()->PreDataUnlock(Roster()->CommonCorpseData));  // the head
    EXPECT_FALSE(giant->CanUnlockByCoin());
    EXPECT_FALSE(giant->TryUnlock());
    Game()->Coin->SetValue(100);
    EXPECT_FALSE(giant->CanUnlockByAd());
    StandUpScene(1000);
    giant->TryUnlockByAd(true);
    EXPECT_FALSE(giant->IsUnlock.Value());
    EXPECT_DOUBLE_EQ(Game()->Coin->Value(), 100.0);

    Game()->Coin->SetValue(200);
    EXPECT_TRUE(speed->TryUnlock());
    EXPECT_DOUBLE_EQ(Game()->Coin->Value(), 50.0);
    EXPECT_TRUE(Roster()->PreDataUnlock(giant));
    EXPECT_FALSE(giant->CanUnlockByCoin());  // 800 > 50
    EXPECT_TRUE(giant->CanUnlockByAd());
    EXPECT_FLOAT_EQ(Roster()->GetProgress(), 2.0f / 21.0f);
    EXPECT_EQ(Roster()->GetUpgradeCount(), 2);
}

TEST_F(RosterTest, AdvertisementsPayTowardsTheUnlockAndWhatIsLeftIsSaved) {
    Boot();
    Type(EnumCorpseType::Speed)->DoUnlock();
    CorpseData* giant = Type(EnumCorpseType::HighHp);
    giant->TryUnlockByAd(false);  // no income: nothing paid
    EXPECT_DOUBLE_EQ(giant->UnlockCost.Value(), 800.0);
    EXPECT_FALSE(giant->IsUnlock.Value());

    StandUpScene(10);  // 1 coin a second
    giant->TryUnlockByAd(false);
    EXPECT_DOUBLE_EQ(giant->UnlockCost.Value(), 560.0);
    EXPECT_FALSE(giant->IsUnlock.Value());
    QuitAndBoot();
    giant = Type(EnumCorpseType::HighHp);
    EXPECT_DOUBLE_EQ(giant->UnlockCost.Value(), 560.0);

    Game()->Coin->SetValue(600);
    EXPECT_TRUE(giant->TryUnlock());  // what is left, not the full price
    EXPECT_DOUBLE_EQ(Game()->Coin->Value(), 40.0);

    // The last advertisement of a plan unlocks at once.
    CorpseData* shield = Type(EnumCorpseType::Shield);
    shield->TryUnlockByAd(true);
    EXPECT_TRUE(shield->IsUnlock.Value());
    // Enough income pays the rest by itself.
    CorpseData* mage = Type(EnumCorpseType::Mage);
    StandUpScene(250);  // 25 a second: 6000 in 240 s
    mage->TryUnlockByAd(false);
    EXPECT_TRUE(mage->IsUnlock.Value());
    EXPECT_LE(mage->UnlockCost.Value(), 0.0);
}

TEST_F(RosterTest, AnUnlockedTypeComesNextOnceThenChanceDecides) {
    Boot();
    engine::Random::InitState(7);
    std::vector<CorpseData*> unlocked;
    struct Probe {
        std::vector<CorpseData*>* out;
        void On(const MsgArgs& a) { out->push_back(a.Get<CorpseData*>(0)); }
    } probe{&unlocked};
    Send::RegisterMsg(SendType::CorpseUnlock, engine::MakeHandler(&probe, &Probe::On));
    Game()->Coin->SetValue(150);
    CorpseData* speed = Type(EnumCorpseType::Speed);
    ASSERT_TRUE(speed->TryUnlock());
    EXPECT_EQ(unlocked, (std::vector<CorpseData*>{speed}));
    EXPECT_EQ(Roster()->GetCreateCorpseData(), speed);
    EXPECT_FALSE(Roster()->HasNewUpgrade());
    // From here about 5 % of spawns are of the type; the next one is drawn like any other.
    const auto share = Spawn(2000);
    EXPECT_GT(share.at(EnumCorpseType::Common), 0.9);
    Send::UnregisterMsg(SendType::CorpseUnlock, engine::MakeHandler(&probe, &Probe::On));
}

TEST_F(RosterTest, SpawnSharesFollowTheWeights) {
    Boot();
    engine::Random::InitState(20261223);
    constexpr int n = 40000;
    {
        const auto share = Spawn(n);  // nothing special unlocked
        EXPECT_EQ(share.size(), 1u);
        EXPECT_EQ(share.at(EnumCorpseType::Common), 1.0);
    }
    struct Case {
        int speedLevel, giantLevel;  // 0: locked
        double speed, giant;
    };
    // 0.25 of the spawns may be special; each unlocked type adds 100 to the range and its
    // weight (20 at level 1, 100 from level 13) to the part that picks it.
    const Case cases[] = {{1, 0, 0.05, 0},        {13, 0, 0.25, 0},      {20, 0, 0.25, 0},
                          {13, 13, 0.125, 0.125}, {13, 1, 0.125, 0.025}, {1, 1, 0.025, 0.025}};
    for (const Case& c : cases) {
        Roster()->OnGameLevelUp(1);  // a fresh roster
        if (c.speedLevel) Unlock(EnumCorpseType::Speed, c.speedLevel);
        if (c.giantLevel) Unlock(EnumCorpseType::HighHp, c.giantLevel);
        Roster()->GetCreateCorpseData();  // the one spawn an unlock guarantees
        auto share = Spawn(n);
        // Five standard deviations of a share p over n draws.
        auto tolerance = [](double p) { return 5 * std::sqrt(p * (1 - p) / n) + 1e-9; };
        EXPECT_NEAR(share[EnumCorpseType::Speed], c.speed, tolerance(c.speed))
            << c.speedLevel << "/" << c.giantLevel;
        EXPECT_NEAR(share[EnumCorpseType::HighHp], c.giant, tolerance(c.giant))
            << c.speedLevel << "/" << c.giantLevel;
        EXPECT_NEAR(share[EnumCorpseType::Common], 1 - c.speed - c.giant,
                    tolerance(1 - c.speed - c.giant));
    }
}

TEST_F(RosterTest, SpecialValuesAndWeightsGrowWithTheLevel) {
    Boot();
    Game()->Level->SetValue(3);
    struct Row {
        EnumCorpseType type;
        float atLevel1;
    };
    const Row rows[] = {{EnumCorpseType::Common, 0},       {EnumCorpseType::Speed, 1.6f},
                        {EnumCorpseType::HighHp, 4.3f},    {EnumCorpseType::Mage, 2.1f},
                        {EnumCorpseType::Shield, 0.32f},   {EnumCorpseType::Laugh, 2.75f},
                        {EnumCorpseType::Coin, 110000.0f}, {EnumCorpseType::Boom, 345.0f}};
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(Type(r.type)->GetSpecialProperty(), r.atLevel1) << EnumName(r.type);
    EXPECT_EQ(Type(EnumCorpseType::Boom)->GetSpecialDec(), "冲进大楼时造成345点伤害");
    EXPECT_EQ(Type(EnumCorpseType::Laugh)->GetSpecialDec(), "狂笑2.75秒，期间免疫一切伤害");

    CorpseData* speed = Type(EnumCorpseType::Speed);
    EXPECT_FLOAT_EQ(Roster()->CommonCorpseData->GetAppear(), 400.0f);
    EXPECT_FLOAT_EQ(speed->GetAppear(), 20.0f);
    EXPECT_FLOAT_EQ(speed->GetAppearRate(), 0.05f);
    speed->LevelUp(11);  // level 12
    EXPECT_FLOAT_EQ(speed->GetAppear(), 14.0f / 15.0f * 100.0f);
    speed->LevelUp(1);
    EXPECT_FLOAT_EQ(speed->GetAppear(), 100.0f);
    EXPECT_FLOAT_EQ(speed->GetAppearRate(), 0.25f);
    speed->LevelUp(7);
    EXPECT_FLOAT_EQ(speed->GetAppear(), 100.0f);
    EXPECT_FLOAT_EQ(speed->GetSpecialProperty(), 3.5f);  // 0.1 x 20 + 1.5
}

TEST_F(RosterTest, ALevelRiseForgetsEveryTypesProgressAtTheNewLevelsPrices) {
    Boot();
    Seconds(0.5f);  // the roster follows the level from 0.3 s on
    Game()->Coin->SetValue(1e6);
    CorpseData* speed = Type(EnumCorpseType::Speed);
    ASSERT_TRUE(speed->TryUnlock());
    speed->LevelUp(6);
    CorpseData* giant = Type(EnumCorpseType::HighHp);
    giant->TryUnlockByAd(false);  // a part paid
    std::vector<CorpseData*> announced;
    struct Probe {
        std::vector<CorpseData*>* out;
        void On(const MsgArgs& a) { out->push_back(a.Get<CorpseData*>(0)); }
    } probe{&announced};
    Send::RegisterMsg(SendType::UpgradeCorpse, engine::MakeHandler(&probe, &Probe::On));

    Game()->LevelUp();
    EXPECT_EQ(announced.size(), 8u);
    for (const auto& d : Roster()->CorpseDataList) {
        EXPECT_EQ(d->Level(), 1);
        EXPECT_EQ(d->IsUnlock.Value(), !d->IsSpecial());
        EXPECT_DOUBLE_EQ(d->UnlockCost.Value(), d->RefData->UnlockCost * 10.0);
    }
    // The unlock before the rise no longer jumps the queue.
    engine::Random::InitState(3);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(Roster()->GetCreateCorpseData(), Roster()->CommonCorpseData);
    Send::UnregisterMsg(SendType::UpgradeCorpse, engine::MakeHandler(&probe, &Probe::On));
}

TEST_F(RosterTest, ASavedLevelOutsideTheTableIsBroughtBack) {
    LocalDataBuffer::SetInt("CorpseData_Item1", 35);
    LocalDataBuffer::SetInt("CorpseData_Item0", 4);
    LocalDataBuffer::SetInt("CorpseData_Item2", 0);
    LocalDataBuffer::SaveAll();
    Restart();
    Boot();
    EXPECT_EQ(Type(EnumCorpseType::Speed)->Level(), 20);
    EXPECT_EQ(Roster()->CommonCorpseData->Level(), 1);
    EXPECT_EQ(Type(EnumCorpseType::HighHp)->Level(), 1);
    EXPECT_EQ(LocalDataBuffer::GetInt("CorpseData_Item1"), 20);
}

}  // namespace
