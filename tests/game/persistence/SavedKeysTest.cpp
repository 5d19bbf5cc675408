// Every key the game saves, read back from the real store file by its literal name after the
// game has quit. A round trip through the game's own code stays consistent when a key is misspelt;
// this table does not.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Clock.h"
#include "game/battle/BaseBuilding.h"
#include "game/battle/BuildLayer.h"
#include "game/battle/LevelScene.h"
#include "game/battle/OutPeoplePos.h"
#include "game/battle/SceneMgr.h"
#include "game/battle/TargetPos.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/RateMgr.h"
#include "game/economy/RewardMgr.h"
#include "game/economy/TaskMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/refdata/TaskTarget.h"
#include "game/zombies/CorpseMgr.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

class SavedKeys : public testing_support::GameFixture {};

TEST_F(SavedKeys, EveryKeyIsInTheFileUnderItsOwnName) {
    // A first day, then a second: the active days count the second.
    engine::Clock::Set(engine::DateTime::FromUnixSeconds(1'800'000'000));
    Boot();
    engine::App::Quit();
    Restart();
    engine::Clock::Advance(engine::TimeSpan::FromSeconds(86400));
    Boot();

    struct Write {
        const char* what;
        std::function<void()> run;
    };
    const Write writes[] = {
        {"level", [] { Game()->Level->SetValue(1); }},
        {"zombie unlocked and raised",
         [] {
             Game()->Coin->SetValue(1e9);
             CorpseData* speed = CorpseMgr::Instance()->GetCorpseData(EnumCorpseType::Speed);
             ASSERT_TRUE(speed->TryUnlock());
             speed->LevelUp(1);
         }},
        {"balances",
         [] {
             Game()->Coin->SetValue(1234.5);
             Game()->Diamond->SetValue(7);
             CurrencyMgr::Instance()->AddGold(12.5);
             CurrencyMgr::Instance()->AddDiamond(3);
         }},
        {"upgrade", [] { UpgradeMgr::Instance()->GetUpgradeData(1)->LevelUp(2); }},
        {"boost",
         [] { RewardMgr::Instance()->GetRewardData(RewardType::DoubleGet)->AddReward(50); }},
        {"mission", [] { TaskMgr::Instance()->AddTaskProgress(TaskTarget::ProduceZombies, 3); }},
        {"rating", [] { RateMgr::Instance()->SetRateCount(2); }},
        {"battle",
         [] {
             // Floor 1 falls with four zombies in it, taking its windows' defenders with it;
             // a ground defender is run down; two fast zombies have gone out on the road.
             LevelScene* scene = SceneMgr::Instance()->CurLevel;
             BuildLayer* first = scene->Building->GetBuildLayer(1);
             first->EnterCorpse(3);
             first->DoDamage(first->Life->Value() + 1.0f);
             scene->EnterPos()->CorpseArrive(nullptr);
             scene->OutPeopleList()[0]->KillPeople();
             LevelScene::CreateCount(EnumCorpseType::Speed)->SetValue(2);
         }},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        w.run();
    }
    Seconds(2.5f);                   // two whole seconds of play
    Game()->Coin->SetValue(1234.5);  // the zombies in the building have earned meanwhile
    engine::App::Quit();

    struct Key {
        const char* key;
        const char* value;  // "kind:value", or just "kind:" where the value is a date or a count
    };
    const Key keys[] = {
        // the clock
        {"OpenGameTimeKey", "string:"},
        {"LeaveGameTimeKey", "string:"},
        {"FirstLoginTimeKey", "string:"},
        {"ActiveTimeKey", "int:2"},
        {"GameTimeKey", "string:2"},
        {"GameTimePerDayKey", "int:0"},
        {"GameTimePerDaySaveTimeKey", "string:"},
        // coins, diamonds and the level
        {"GameLevel", "int:1"},
        {"GameCoin", "string:1234.5"},
        {"GameDiamond", "int:7"},
        {"Gold", "string:12.5"},
        {"DiamondKey", "int:3"},
        // upgrades, boosts, missions, rating
        {"upgrade_Item1", "int:2"},
        {"RewardTimeKey_typeDoubleGet", "string:48"},  // two seconds of it played
        {"CurTaskNum_101", "string:3"},
        {"RateCountKey", "int:2"},
        // the zombie roster
        {"SpecialUnlock_Id1", "int:1"},
        {"CorpseData_Item1", "int:2"},
        {"type_Speed", "int:2"},
        // the building of level 1, its windows and its defenders outside
        {"Layer_Building_1_LayerIndex_2", "int:1"},
        {"CorpseCount_Building_1_LayerIndex_1", "int:4"},
        {"LayerLife_Building_1_LayerIndex_1", "float:0.0"},
        {"LayerAlive_Building_1_LayerIndex_1", "int:0"},
        {"pos2_window0_Layer1_Level1", "int:2"},  // the defender's place of window 0: killed
        {"outPeople_level1_index0_PosOut", "int:0"},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.key);
        const std::string got = FileValue(k.key);
        const std::string want = k.value;
        if (want.back() == ':')
            EXPECT_EQ(got.substr(0, want.size()), want) << got;
        else
            EXPECT_EQ(got, want);
    }
}

}  // namespace
