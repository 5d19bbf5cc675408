// The tables the game ships with, loaded as the game loads them, and the rules the rest of the
// game relies on that only the data can break.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Resources.h"
#include "engine/compose/EngineComponents.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/core/GameStart.h"
#include "game/refdata/RefBuilding.h"
#include "game/refdata/RefCorpse.h"
#include "game/refdata/RefDataMgr.h"
#include "game/refdata/RefInformation.h"
#include "game/refdata/RefLanguage.h"
#include "game/refdata/RefTask.h"
#include "game/refdata/RefUnits.h"
#include "game/refdata/RefUpgradeData.h"

namespace game {
namespace {

// The last level the tables may describe. The tests below use it as the upper bound for unlock
// levels and mission levels, and they also require that no building exists for the level after it,
// so a new level in the data needs this number raised as well.
constexpr int kGameLevels = 4;

// The tables are loaded once for the whole suite and shared by its tests, which only read them. A
// test that changed a row would change what the tests after it see.
class ShippedTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::ResetRuntime();
        // The root has to be set before InitBasic, so that the load reads the tables from the
        // source tree and not from wherever the test happens to run.
        engine::Resources::SetRoot(FLOORFALL_SOURCE_DIR "/resources");
        // The capture is local to this function while the check runs later in a test, so the
        // messages are copied out here. Anything above or beside Info counts as a problem,
        // warnings as well as errors.
        engine::LogCapture log;
        RefDataMgr::Instance()->InitBasic();
        for (const auto& e : log.entries())
            if (e.level != engine::LogLevel::Info) loadProblems() += e.message + "\n";
    }
    static void TearDownTestSuite() { engine::ResetRuntime(); }
    static std::string& loadProblems() {
        static std::string problems;
        return problems;
    }
};

TEST_F(ShippedTables, LoadWithoutAnyComplaint) {
    // Comparing the text with an empty string, and not just testing a flag, makes a failure print
    // the messages themselves.
    EXPECT_EQ(loadProblems(), "");
    // The counts matter for the other tests too: many of them loop over a table, and with no rows
    // such a loop would pass without having checked anything.
    EXPECT_GT(RefUnits::cacheMap().Count(), 0);
    EXPECT_GT(RefLanguage::cacheMap().Count(), 0);
    EXPECT_GT(RefBuilding::cacheMap().Count(), 0);
    EXPECT_GT(RefCorpse::cacheMap().Count(), 0);
    EXPECT_GT(RefUpgradeData::cacheMap().Count(), 0);
    EXPECT_GT(RefTask::cacheMap().Count(), 0);
    EXPECT_GT(RefInformation::cacheMap().Count(), 0);
}

TEST_F(ShippedTables, UnitsCoverEveryCoinAmount) {
    // A number gets a suffix while its count of thousands-divisions stays below the row count;
    // the largest double needs floor(log1000(DBL_MAX)) divisions.
    const int needed = static_cast<int>(std::floor(std::log10(DBL_MAX) / 3.0)) + 1;
    // log10(DBL_MAX) is about 308.25 and a third of that 102.75, so the largest double takes 102
    // divisions. 102 must stay below the row count, hence at least 103 rows.
    ASSERT_GE(RefUnits::cacheMap().Count(), needed);
    std::set<std::string> parts;
    // Rows are looked up by key and not iterated, so finding one for each number from 0 to Count()
    // - 1 also proves that the keys have no gaps.
    for (int i = 0; i < RefUnits::cacheMap().Count(); ++i) {
        const RefUnits* unit = RefUnits::cacheMap().Find(i);
        ASSERT_NE(unit, nullptr) << "no units row " << i;
        EXPECT_FALSE(unit->Part.empty()) << i;
        // A repeated suffix would make two amounts a factor of a thousand or more apart read the
        // same.
        EXPECT_TRUE(parts.insert(unit->Part).second) << "suffix used twice: " << unit->Part;
    }
    EXPECT_EQ(RefUnits::cacheMap().Find(0)->Part, "K");
    EXPECT_EQ(RefUnits::cacheMap().Find(1)->Part, "M");
}

TEST_F(ShippedTables, EveryLevelHasABuildingWithEveryFloor) {
    int previousFloors = 0;
    std::map<int, const RefBuilding*> previousLevel;
    for (int level = 1; level <= kGameLevels; ++level) {
        std::vector<const RefBuilding*> floors = RefBuilding::GetBuilding(level);
        // previousFloors starts at 0, so level 1 needs at least one floor. Being an assertion that
        // ends the test, this also guards floors.front() below against an empty list.
        ASSERT_GT(static_cast<int>(floors.size()), previousFloors)
            << "level " << level << " needs more floors than the one before";
        std::map<int, const RefBuilding*> byLayer;
        for (const RefBuilding* f : floors)
            EXPECT_TRUE(byLayer.emplace(f->Layer, f).second)
                << "level " << level << " floor " << f->Layer << " twice";
        // With duplicates refused above, finding layers 1 to n among n rows means the building has
        // exactly those layers. Three rows with layers 1, 2 and 4 would fail at layer 3.
        for (int layer = 1; layer <= static_cast<int>(floors.size()); ++layer) {
            const RefBuilding* f = RefBuilding::GetBuilding(level, layer);
            ASSERT_NE(f, nullptr) << "level " << level << " has no floor " << layer;
            EXPECT_GT(f->MaxLife, 0.0f);
            EXPECT_GT(f->BuildOffset, 0.0f);
            // Exact equality is meant: the rows of one building must carry the same number, so it
            // makes no difference which of them comes first in the list.
            EXPECT_EQ(f->BuildOffset, floors.front()->BuildOffset)
                << "the dissolve offset belongs to the building, level " << level;
            if (layer == 1) {
                EXPECT_EQ(f->UnlockCoin, 0.0) << "the ground floor is always open";
            } else {
                // The floor below was asserted to exist in the previous pass, so it can be used
                // here without another null check.
                const RefBuilding* below = RefBuilding::GetBuilding(level, layer - 1);
                EXPECT_GT(f->MaxLife, below->MaxLife) << "level " << level << " floor " << layer;
                EXPECT_GT(f->UnlockCoin, below->UnlockCoin)
                    << "level " << level << " floor " << layer;
            }
            // Besides growing upwards within a building, values must grow from level to level for
            // the same floor. Level 1 has nothing to compare with, and neither do the floors a
            // taller building adds on top.
            auto same = previousLevel.find(layer);
            if (same != previousLevel.end()) {
                EXPECT_GT(f->MaxLife, same->second->MaxLife)
                    << "level " << level << " floor " << layer;
                // Floor 1 costs 0 in each building, so a strict increase can only be asked of the
                // floors above it.
                if (layer > 1) {
                    EXPECT_GT(f->UnlockCoin, same->second->UnlockCoin);
                }
            }
        }
        previousFloors = static_cast<int>(floors.size());
        previousLevel = byLayer;
    }
    EXPECT_TRUE(RefBuilding::GetBuilding(kGameLevels + 1).empty());
}

TEST_F(ShippedTables, ZombieTypesFormOneUnlockChain) {
    // Sorted by Id, whatever order the table's rows are in, so that the chain can be walked from
    // its lowest Id upwards.
    std::map<int, const RefCorpse*> byId;
    std::set<EnumCorpseType> types;
    for (const auto& entry : RefCorpse::cacheMap()) {
        const RefCorpse* c = entry.value.get();
        EXPECT_TRUE(byId.emplace(c->Id, c).second) << "Id " << c->Id << " twice";
        EXPECT_TRUE(types.insert(c->CorpseType).second)
            << EnumName(c->CorpseType) << " has two rows";
        EXPECT_FALSE(c->PrefabName.empty()) << c->Tittle;
        for (const std::string& name : c->PrefabName)
            EXPECT_FALSE(name.empty()) << c->Tittle;
        // {0} or {0:format}: the type's special value goes into the text.
        EXPECT_TRUE(c->Effect.find("{0}") != std::string::npos ||
                    c->Effect.find("{0:") != std::string::npos)
            << c->Tittle;
        EXPECT_GE(c->UnlockLevel, 1);
        EXPECT_LE(c->UnlockLevel, kGameLevels);
        EXPECT_GE(c->MaxLevel, 1);
        EXPECT_FALSE(c->Tittle.empty());
        EXPECT_FALSE(c->Icon.empty());
    }
    // The set holds no type twice and duplicates were reported above, so an equal size means that
    // no type of the enum lacks its row.
    EXPECT_EQ(types.size(), EnumNames<EnumCorpseType>::values.size()) << "one row per type";

    // The common type heads the chain; every other type's predecessor is the type of Id - 1,
    // and no type can be used before the one that unlocks it.
    ASSERT_FALSE(byId.empty());
    // The head is simply the lowest Id. Its value is not fixed, only that the others follow it one
    // by one.
    const RefCorpse* head = byId.begin()->second;
    EXPECT_EQ(head->CorpseType, EnumCorpseType::Common);
    EXPECT_EQ(head->UnlockLevel, 1);
    std::set<int> unlockLevels;
    for (auto it = std::next(byId.begin()); it != byId.end(); ++it) {
        // The predecessor is sought by Id - 1 and not taken as the previous map entry, which would
        // hide a gap: with Ids 1, 2 and 4 the test stops at 4.
        auto before = byId.find(it->first - 1);
        ASSERT_NE(before, byId.end()) << "Id " << it->first << " has no predecessor";
        // Neighbours may share an unlock level, but the cost must rise strictly.
        EXPECT_GE(it->second->UnlockLevel, before->second->UnlockLevel) << "Id " << it->first;
        EXPECT_GT(it->second->UnlockCost, before->second->UnlockCost) << "Id " << it->first;
        unlockLevels.insert(it->second->UnlockLevel);
    }
    // The head was not added to the set. Since levels are limited to 1 to 4, four different values
    // mean that each level brings at least one new special type.
    EXPECT_EQ(static_cast<int>(unlockLevels.size()), kGameLevels)
        << "special types spread over every game level";
}

TEST_F(ShippedTables, UpgradesHaveUniqueIndicesAndTheLookedUpOnes) {
    std::set<int> indices;
    for (const auto& entry : RefUpgradeData::cacheMap()) {
        const RefUpgradeData* u = entry.value.get();
        EXPECT_TRUE(indices.insert(u->Index).second) << "Index " << u->Index << " twice";
        EXPECT_GT(u->MaxLevel, 0) << u->Tittle;
        EXPECT_GT(u->BaseCost, 0.0f) << u->Tittle;
        EXPECT_GT(u->GainPerLevel, 0.0f) << u->Tittle;
        // Only Common upgrades have to get dearer; for the other types CostAdd is left unchecked.
        if (u->UpgradeType == EnumUpgradeType::Common) {
            EXPECT_GT(u->CostAdd, 1.0f) << "coin prices grow: " << u->Tittle;
        }
        // An item nothing reads would be a purchase without effect.
        EXPECT_NE(u->UpgradeItem, EnumUpgradeItem::AttackSpeed) << u->Tittle;
    }
    struct LookedUp {
        int index;
        EnumUpgradeItem item;
    };
    // These three rows are tied to their Index, so renumbering the table or moving an item to
    // another Index breaks the lookup even when the data is otherwise consistent.
    for (LookedUp l :
         {LookedUp{0, EnumUpgradeItem::ZombieLife}, LookedUp{5, EnumUpgradeItem::AdditionalZombie},
          LookedUp{6, EnumUpgradeItem::GrowCapacity}}) {
        const RefUpgradeData* u = RefUpgradeData::GetRef(l.index);
        ASSERT_NE(u, nullptr) << "no upgrade with Index " << l.index;
        EXPECT_EQ(u->UpgradeItem, l.item) << "Index " << l.index;
    }
    // Only the capacity row of the zombie screen can sell capacity: the upgrade screen skips
    // every capacity item.
    int capacityRows = 0;
    // The comparison adds 1 for a match and 0 otherwise. Together with the lookup above, the
    // single capacity row is the one with Index 6.
    for (const auto& entry : RefUpgradeData::cacheMap())
        capacityRows += entry.value->UpgradeItem == EnumUpgradeItem::GrowCapacity;
    EXPECT_EQ(capacityRows, 1);
}

TEST_F(ShippedTables, TipsAreKeyedWithoutGapsAndSomePay) {
    const int count = RefInformation::cacheMap().Count();
    EXPECT_GE(count, 12);
    // The keys must run from 0 to count - 1, so removing a tip from the middle means renumbering
    // those after it.
    for (int i = 0; i < count; ++i)
        EXPECT_NE(RefInformation::cacheMap().Find(i), nullptr) << i;
    EXPECT_FALSE(RefInformation::rewardInformations().empty());
    bool plain = false;
    for (const auto& entry : RefInformation::cacheMap()) {
        const RefInformation* tip = entry.value.get();
        // Becomes true at the first tip without a reward and stays so. The table needs both kinds:
        // the paying ones are checked through rewardInformations() above.
        plain |= tip->RewardType == RewardType::None;
        EXPECT_NE(tip->RewardType, RewardType::RemoveAds) << tip->Tittle;
        if (tip->RewardType != RewardType::None) {
            EXPECT_GT(tip->RewardCount, 0) << tip->Tittle;
        }
        EXPECT_FALSE(tip->Content.empty());
        EXPECT_FALSE(tip->BtnTip.empty());
    }
    EXPECT_TRUE(plain);
}

TEST_F(ShippedTables, EveryLevelHasMissionsThatCanBeFinished) {
    std::set<int> ids;
    std::map<int, std::set<TaskTarget>> targets;
    std::map<int, std::set<TaskAddWay>> ways;
    std::map<int, std::set<RewardType>> rewards;
    for (const auto& entry : RefTask::cacheMap()) {
        const RefTask* t = entry.value.get();
        EXPECT_TRUE(ids.insert(t->TaskID).second) << "TaskID " << t->TaskID << " twice";
        // The level is asserted before it is used to look up the building and to group the
        // missions, so a mistyped level ends the test here.
        ASSERT_GE(t->Level, 1);
        ASSERT_LE(t->Level, kGameLevels);
        EXPECT_NE(t->TaskTarget, TaskTarget::Null) << t->TaskID;
        EXPECT_TRUE(t->TaskAddWay == TaskAddWay::AnyTime ||
                    t->TaskAddWay == TaskAddWay::OnlyTaskStart)
            << t->TaskID;
        EXPECT_NE(t->RewardType, RewardType::None) << t->TaskID;
        EXPECT_NE(t->RewardType, RewardType::RemoveAds) << t->TaskID;
        EXPECT_GT(t->Reward, 0) << t->TaskID;
        EXPECT_GT(t->TargetCount, 0.0) << t->TaskID;
        EXPECT_NE(t->Desc.find("{0}"), std::string::npos) << t->TaskID;
        if (t->TaskTarget == TaskTarget::UnlockFloor) {
            // Floor 1 is open from the start and never reported; the top floor is the last.
            EXPECT_GE(t->TargetCount, 2.0) << t->TaskID;
            // In a building of five floors, for example, such a mission may ask for floor 2, 3, 4
            // or 5. A higher number could never be reached on that level.
            EXPECT_LE(t->TargetCount,
                      static_cast<double>(RefBuilding::GetBuilding(t->Level).size()))
                << t->TaskID;
        }
        targets[t->Level].insert(t->TaskTarget);
        ways[t->Level].insert(t->TaskAddWay);
        rewards[t->Level].insert(t->RewardType);
    }
    for (int level = 1; level <= kGameLevels; ++level) {
        // A level without missions gets an empty set from operator[] and fails with size 0. Null
        // was refused above, so it cannot stand in for one of the three targets.
        EXPECT_EQ(targets[level].size(), 3u) << "level " << level << " mixes all three targets";
        // The loop above admits only AnyTime and OnlyTaskStart, so a size of 2 means both occur.
        EXPECT_EQ(ways[level].size(), 2u) << "level " << level << " uses both ways of counting";
        EXPECT_TRUE(rewards[level].count(RewardType::AddCoin)) << level;
        EXPECT_TRUE(rewards[level].count(RewardType::Diamond)) << level;
    }
}

TEST_F(ShippedTables, FixedLabelsHaveChineseTexts) {
    for (const char* key : {"等级 {0}", "等级 +{0}", "等级.上限", "最大值", "更多僵尸", "研究",
                            "解锁楼层", "Floor {0}", "收益 x2 for {0}s", "僵尸能量 x2 for {0}s"}) {
        // The label itself is the key and must match to the character, spaces and placeholders
        // included. Changing a label's wording therefore calls for a change to its row too.
        const RefLanguage* text = RefLanguage::cacheMap().Find(std::string(key));
        ASSERT_NE(text, nullptr) << key;
        EXPECT_FALSE(text->CN.empty()) << key;
    }
}

// Every model the zombie table names is a template of its own under Prefab/Person, shaped as a
// zombie is used: a collider on the root and the animated model as the first child, with the
// states the zombies play and the trigger that sets them running from wherever they are.
TEST_F(ShippedTables, EveryZombieModelIsALoadableTemplate) {
    // Both registrations come before the first template is loaded, because the templates are built
    // from engine components and game components alike.
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();  // a special zombie's template carries its actor
    const char* states[] = {"zombieIdle",   "zombieClimbOffTop",     "zombieRun",
                            "zombieScream", "zombieAtkWall",         "zombieDeath",
                            "zombieWave",   "zombieSpellChargeLoop", "zombie_loud"};
    int models = 0;
    for (const auto& entry : RefCorpse::cacheMap()) {
        for (const std::string& name : entry.value->PrefabName) {
            SCOPED_TRACE(name);
            ++models;
            const engine::Template* t = engine::Resources::LoadTemplate("Prefab/Person/" + name);
            ASSERT_NE(t, nullptr);
            engine::GameObject* go = engine::Prefabs::Instantiate(*t);
            EXPECT_EQ(go->name, name);
            auto* capsule = go->GetComponent<engine::CapsuleCollider>();
            ASSERT_NE(capsule, nullptr);
            // The tolerances allow a radius from 0.2 to 0.6 and a height from 1.2 to 2.4, leaving
            // room for models of different builds.
            EXPECT_NEAR(capsule->radius, 0.4f, 0.2f);
            EXPECT_NEAR(capsule->height, 1.8f, 0.6f);
            // Asserted before GetChild(0), which needs a child to return.
            ASSERT_GT(go->transform()->childCount(), 0);
            auto* anim =
                go->transform()->GetChild(0)->gameObject()->GetComponent<engine::Animator>();
            ASSERT_NE(anim, nullptr) << "the first child is the animated model";
            for (const char* s : states)
                EXPECT_TRUE(anim->HasState(0, engine::Animator::StringToHash(s))) << s;
            // Read before any frame has run, so this is the state the model starts in.
            EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).shortNameHash,
                      engine::Animator::StringToHash("zombieIdle"));
            // Death is the state hardest to leave by chance, so it is entered first. The trigger
            // set after it must then lead to zombieRun within the single frame of 0.02 s that
            // follows.
            anim->Play("zombieDeath");
            anim->SetTrigger("Run");
            engine::App::Frame(0.02f);
            EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).shortNameHash,
                      engine::Animator::StringToHash("zombieRun"));
            engine::World::Instance().Destroy(go);
        }
    }
    // Counts the names over all rows, so adding or removing a model in the zombie table means
    // changing this number.
    EXPECT_EQ(models, 10);
    // One more frame after the last Destroy, as the earlier models got from the pass that followed
    // theirs.
    engine::App::Frame(0.02f);
}

}  // namespace
}  // namespace game
