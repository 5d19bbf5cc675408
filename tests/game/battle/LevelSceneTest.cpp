// The battle through the shipped level and zombie templates: a zombie's road from the ground to
// the building, the floors that fall only when the next zombie enters, the five-second drop, the
// end of a level and the slide to the next, and what a restart brings back.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/battle/DeadBody.h"
#include "game/core/ObjectPool.h"
#include "game/economy/RewardData.h"
#include "game/economy/RewardMgr.h"
#include "game/economy/TaskMgr.h"
#include "game/economy/UpgradeData.h"
#include "game/economy/UpgradeMgr.h"
#include "game/refdata/RefBuilding.h"
#include "game/zombies/CorpseData.h"
#include "game/zombies/CorpseMgr.h"
#include "tests/game/battle/BattleFixture.h"

using namespace game;

namespace {

// Plays the battle by stepping simulated time and checking the state of zombies, floors and scene
// at chosen moments. Apart from the circle-level test, each case calls Boot() first, then puts
// zombies on the road with Send or CreateCorpse, or brings them straight to a floor with EnterOne,
// EnterCorpse or BringDownCurrentFloor. Seconds and RunUntil move the clock, and the waits are
// picked to land just before or just after a timed change. Scene(), Building() and Floor() are
// asked again after a restart or a level change, since a pointer taken earlier belongs to the
// previous scene.
class LevelSceneTest : public testing_support::BattleFixture {};

TEST_F(LevelSceneTest, AZombieClimbsForTwoSecondsRunsAndIsCountedIntoTheHighestFloor) {
    Boot();
    Disarm();
    ASSERT_NE(Scene(), nullptr);
    ASSERT_TRUE(Scene()->Entered());
    CommonCorpse* z = Send(true);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->State(), EnumCorpseState::ClampUp);
    EXPECT_FLOAT_EQ(z->transform()->position().y, -8.0f);
    EXPECT_EQ(Scene()->RunCorpseList().size(), 1u);

    // One second is half of the climb, so the height must lie strictly between the start at -8 and
    // the ground at 0. The next 1.1 seconds bring the total to 2.1, just past the switch to
    // running.
    Seconds(1.0f);
    EXPECT_EQ(z->State(), EnumCorpseState::ClampUp);
    EXPECT_LT(z->transform()->position().y, 0.0f);
    EXPECT_GT(z->transform()->position().y, -8.0f);
    Seconds(1.1f);
    EXPECT_EQ(z->State(), EnumCorpseState::Run);
    ASSERT_NE(z->Agent(), nullptr);
    EXPECT_TRUE(z->Agent()->isActiveAndEnabled());
    EXPECT_TRUE(z->Agent()->hasPath());

    // The purse is read before the zombie gets in, so the second waited after its entry must show
    // up as income.
    const double coinsBefore = Game()->Coin->Value();
    ASSERT_TRUE(RunUntil([] { return Floor(1)->CorpseCount->Value() == 1; }, 30.0f));
    EXPECT_TRUE(Scene()->AllCorpseList().empty());
    EXPECT_TRUE(Scene()->RunCorpseList().empty());
    EXPECT_FALSE(z->gameObject()->activeSelf());  // back in the pool
    EXPECT_EQ(Game()->BuildingCorpseCount(), 1);
    EXPECT_GT(Game()->GetEarnPerSec(), 0.0f);
    Seconds(1.0f);
    EXPECT_GT(Game()->Coin->Value(), coinsBefore);
    EXPECT_TRUE(Scene()->DeadBodyList().empty());  // one that went in leaves no body
}

TEST_F(LevelSceneTest, AZombieSentToAStandingPlaceStaysThereAndCanStillBeShot) {
    Boot();
    Disarm();
    CommonCorpse* z = Send(false);
    ASSERT_NE(z, nullptr);
    // The place is taken as soon as the zombie is sent, not when it arrives, which keeps a second
    // zombie from heading for it. The place's CommonCorpse is checked only after arrival.
    TargetPos* place = z->Target();
    EXPECT_TRUE(place->IsUsed);
    ASSERT_TRUE(RunUntil([z] { return z->ArrivePos(); }, 30.0f));
    EXPECT_EQ(place->CommonCorpse, z);
    EXPECT_EQ(z->State(), EnumCorpseState::Run);
    // Arriving takes the zombie off the running list but leaves it on the list of all zombies. It
    // is not counted into a floor, and the ground defenders can still find it as a target.
    EXPECT_EQ(Scene()->AllCorpseList().size(), 1u);
    EXPECT_TRUE(Scene()->RunCorpseList().empty());
    EXPECT_EQ(Floor(1)->CorpseCount->Value(), 0);
    EXPECT_TRUE(Scene()->HasOutPeopleAttackCorpse() == z);

    z->Damage(1000.0f);
    EXPECT_EQ(z->State(), EnumCorpseState::Death);
    // Death frees the place and clears the list at once, with no frame in between. The body and
    // the return to the pool come later, within the 2.1 seconds waited below.
    EXPECT_FALSE(place->IsUsed);
    EXPECT_TRUE(Scene()->AllCorpseList().empty());
    Seconds(2.1f);
    ASSERT_EQ(Scene()->DeadBodyList().size(), 1u);
    EXPECT_EQ(Scene()->DeadBodyList()[0]->CorpseData(), CorpseMgr::Instance()->CommonCorpseData);
    EXPECT_FALSE(z->gameObject()->activeSelf());
    // Lain out, the body goes back to the pool and off the level's list.
    DeadBody* body = Scene()->DeadBodyList()[0];
    // The body appeared somewhere within the 2.1 seconds above, so a full LieTime from here runs
    // past its end.
    Seconds(DeadBody::LieTime);
    EXPECT_TRUE(Scene()->DeadBodyList().empty());
    EXPECT_FALSE(body->gameObject()->activeSelf());
}

TEST_F(LevelSceneTest, AZombieThatCannotReachItsPlaceGivesItUpAndGoesForTheEntrance) {
    Boot();
    Disarm();
    // Every standing place moved inside the building, where no one can stand.
    const engine::Vector3 inside = Building()->transform()->position() + engine::Vector3(0, 0, 1);
    // The places have to move before the zombie is sent, so that whichever one it takes is already
    // out of reach.
    for (const auto& place : Scene()->AttackPosList())
        place->Tran()->SetPosition(inside);
    CommonCorpse* z = Send(false);
    ASSERT_NE(z, nullptr);
    TargetPos* place = z->Target();
    // The limit is twice that of the direct run, because the zombie first tries for its place and
    // only then turns to the entrance. The place it gave up must be free again afterwards.
    ASSERT_TRUE(RunUntil([] { return Floor(1)->CorpseCount->Value() == 1; }, 60.0f));
    EXPECT_FALSE(place->IsUsed);
    EXPECT_TRUE(Scene()->AllCorpseList().empty());
}

TEST_F(LevelSceneTest, DamageIsIgnoredWhileClimbingAndDefenceAbsorbsItsShare) {
    Boot();
    CommonCorpse* z = Send(true);
    ASSERT_NE(z, nullptr);
    const float full = z->Life;
    z->Damage(1.0f, z->transform()->position() + engine::Vector3(1, 0, 0));
    EXPECT_FLOAT_EQ(z->Life, full);
    Seconds(2.1f);
    struct Case {
        float defence, hit, taken;
    };
    // The loss is hit x (1 - defence), never below zero: 1 x (1 - 0.3) = 0.7, and a defence of 1.5
    // takes 0 rather than giving back 0.5.
    for (Case c : {Case{0.3f, 1.0f, 0.7f}, Case{1.0f, 1.0f, 0.0f}, Case{1.5f, 1.0f, 0.0f}}) {
        // Life is read again for each case because earlier hits have lowered it. No time passes
        // before the second reading, so no defender's shot can mix into the difference.
        const float before = z->Life;
        z->SetDefense(c.defence);
        z->Damage(c.hit);
        EXPECT_NEAR(before - z->Life, c.taken, 1e-5f) << "defence " << c.defence;
    }
}

TEST_F(LevelSceneTest, AFloorDiesOnlyWhenTheNextZombieEntersAndTheFloorAboveTakesOver) {
    Boot();
    BuildLayer* first = Floor(1);
    BuildLayer* second = Floor(2);
    EXPECT_EQ(Building()->CurBuildLayer(), first);
    EXPECT_FALSE(second->IsUnlock->Value());
    const float baseY = Building()->transform()->position().y;

    // Damage of the whole life plus 3 leaves the floor at -3 and still alive: running out of life
    // does not end a floor by itself. The entry further down does that, and it also sets the life
    // back to 0.
    first->DoDamage(first->Life->Value() + 3.0f);
    Seconds(1.0f);
    EXPECT_TRUE(first->IsAlive->Value());
    EXPECT_FLOAT_EQ(first->Life->Value(), -3.0f);

    CommonCorpse* runner = Send(true);
    ASSERT_NE(runner, nullptr);
    // The runner has to be past its two-second climb, so that it has a moving agent for the drop
    // to stop.
    Seconds(2.5f);  // running by now
    EnterOne();
    EXPECT_FALSE(first->IsAlive->Value());
    EXPECT_FLOAT_EQ(first->Life->Value(), 0.0f);
    EXPECT_TRUE(second->IsUnlock->Value());
    EXPECT_EQ(Building()->CurBuildLayer(), second);
    EXPECT_EQ(Building()->GetHighestLayer(), second);
    EXPECT_TRUE(runner->Agent()->isStopped());
    EXPECT_FALSE(Scene()->Hp()->activeSelf());
    EXPECT_EQ(Game()->BuildingCorpseCount(), 1);  // the dead floor's zombie still earns

    // The drop: five seconds down to floor 2's height, running zombies frozen until it ends.
    Seconds(4.5f);
    EXPECT_TRUE(runner->Agent()->isStopped());
    Seconds(0.6f);
    EXPECT_FALSE(runner->Agent()->isStopped());
    EXPECT_TRUE(Scene()->Hp()->activeSelf());
    EXPECT_NEAR(Building()->transform()->position().y, baseY - second->GetLayerLowHigh(), 1e-3f);

    // A zombie now goes into floor 2.
    EnterOne();
    // The zombie that brought floor 1 down stays counted there, and only the one after it goes to
    // floor 2.
    EXPECT_EQ(second->CorpseCount->Value(), 1);
    EXPECT_EQ(first->CorpseCount->Value(), 1);
}

TEST_F(LevelSceneTest, FloorsAreWornDownEverySecondByTheZombiesInside) {
    Boot();
    BuildLayer* first = Floor(1);
    first->EnterCorpse(10);
    // Both checks below measure from this one reading. Ten zombies take 10 in the first second;
    // with double speed the next second takes 20, which makes 30 in all.
    const float life = first->Life->Value();
    Seconds(1.01f);
    EXPECT_FLOAT_EQ(life - first->Life->Value(), 10.0f);
    RewardMgr::Instance()->GetRewardData(RewardType::DoubleSpeed)->AddReward(600);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(life - first->Life->Value(), 30.0f);
}

TEST_F(LevelSceneTest, UnlockingByCoinWaitsForTheFloorBelow) {
    Boot();
    // With the purse this full, the refusals come from the state of the floors and not from the
    // price. A refused try must also leave the coins untouched.
    Game()->Coin->SetValue(1e12);
    EXPECT_FALSE(Floor(3)->TryUnlockByCoin());  // floor 2 locked and standing
    EXPECT_FALSE(Floor(2)->TryUnlockByCoin());  // floor 1 stands
    EXPECT_DOUBLE_EQ(Game()->Coin->Value(), 1e12);
    EXPECT_FALSE(Floor(1)->CanUnlockByCoin());  // already open
}

TEST_F(LevelSceneTest, TheLastFloorEndsTheLevelAndTheNextSlidesInToBeEnteredASecondLater) {
    Boot();
    LevelScene* first = Scene();
    CommonCorpse* runner = Send(false);
    ASSERT_NE(runner, nullptr);
    const int floors = Building()->TotalLayers();
    for (int i = 0; i < floors - 1; ++i) {
        BringDownCurrentFloor();
        // Half a second more than the drop needs, so each floor falls only after the building has
        // settled from the one before.
        Seconds(5.5f);
    }
    BuildLayer* top = Building()->CurBuildLayer();
    EXPECT_EQ(top->Layer(), floors);
    BringDownCurrentFloor();
    // The end of the level acts at once: no more zombies can be made, and those still outside
    // leave the list and are switched off, before the building has finished sinking.
    EXPECT_FALSE(Building()->IsAlive());
    EXPECT_FALSE(Scene()->CanCreateCorpse());
    EXPECT_FALSE(Scene()->CreateCorpse());
    EXPECT_TRUE(Scene()->AllCorpseList().empty());
    EXPECT_FALSE(runner->gameObject()->activeSelf());
    EXPECT_FALSE(Game()->BuildingAlive());

    Seconds(5.1f);
    EXPECT_EQ(Game()->Level->Value(), 1);
    // The depth is measured from the building's original position, since every earlier drop has
    // already moved it. The last drop goes down by AtticHeight beyond the top floor's own height.
    EXPECT_NEAR(Building()->transform()->position().y,
                first->Building->OriPos().y - top->GetLayerLowHigh() - BaseBuilding::AtticHeight,
                1e-3f);
    Seconds(0.2f);
    EXPECT_EQ(Game()->Level->Value(), 2);
    // The level number has changed, but the new scene is not entered until its slide ends. The old
    // scene's pointer is kept to show that it is left and then switched off.
    LevelScene* second = Scene();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->Level, 2);
    EXPECT_FALSE(second->Entered());
    EXPECT_EQ(Game()->CurLevel(), 2);
    EXPECT_TRUE(Game()->BuildingAlive());
    EXPECT_FALSE(first->Entered());
    Seconds(1.1f);
    EXPECT_TRUE(second->Entered());
    EXPECT_NEAR(second->transform()->position().x, 0.0f, 1e-4f);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_TRUE(second->CreateCorpse());
}

// The expected bonus is 1 + running x (0.02 + 0.005 x upgradeLevels). Ten zombies with two levels
// give 1 + 10 x 0.03 = 1.3, while four levels with nobody running still give 1.
struct RunBonusCase {
    int running;
    int upgradeLevels;
    float bonus;
};

class RunBonus : public LevelSceneTest, public testing::WithParamInterface<RunBonusCase> {};

TEST_P(RunBonus, GrowsWithTheZombiesStillRunning) {
    const RunBonusCase c = GetParam();
    Boot();
    // The common run-bonus upgrade (index 4) adds 0.005 a zombie a level.
    if (c.upgradeLevels) UpgradeMgr::Instance()->GetUpgradeData(4)->LevelUp(c.upgradeLevels);
    // No time passes in this loop, so every zombie made is still on the road when the bonus is
    // read.
    for (int i = 0; i < c.running; ++i)
        ASSERT_TRUE(Scene()->CreateCorpse());
    EXPECT_FLOAT_EQ(Scene()->RunBonus->Value(), c.bonus);
    EXPECT_FLOAT_EQ(Game()->RunBonus(), c.bonus);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunBonus,
                         testing::Values(RunBonusCase{0, 4, 1.0f}, RunBonusCase{1, 0, 1.02f},
                                         RunBonusCase{10, 0, 1.2f}, RunBonusCase{10, 2, 1.3f}));

// The count is given for a roof of four places and scaled to the real number, so a case with 2
// expects 4 on a roof of eight. All places are filled once half of the life is gone.
struct RoofCase {
    float lifeShare;
    int shown;  // of four places
};

class RoofDefenders : public LevelSceneTest, public testing::WithParamInterface<RoofCase> {};

TEST_P(RoofDefenders, ComeOutOneByOneAsTheTopFloorLosesLife) {
    const RoofCase c = GetParam();
    Boot();
    engine::Transform* roof = Scene()->TopPeopleRoot();
    ASSERT_NE(roof, nullptr);
    const int n = roof->childCount();
    // On a roof without places both sides of the final comparison would be 0, and the test would
    // pass without checking anything.
    ASSERT_GT(n, 0);
    BuildLayer* top = Scene()->TopLayer();
    top->Life->SetValue(top->RefDataLayer->MaxLife * c.lifeShare);
    int shown = 0;
    for (int k = 0; k < n; ++k)
        if (roof->GetChild(k)->gameObject()->activeSelf()) {
            // The running count equals the index only while there is no gap: if place 1 were
            // hidden and place 2 shown, k would be 2 and shown 1.
            EXPECT_EQ(k, shown) << "shown from index 0 on";
            ++shown;
        }
    EXPECT_EQ(shown, c.shown * n / 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoofDefenders,
                         testing::Values(RoofCase{1.0f, 0}, RoofCase{0.75f, 2}, RoofCase{0.5f, 4},
                                         RoofCase{0.1f, 4}));

TEST_F(LevelSceneTest, TheMortarStaysHiddenWhileTheCurrentFloorIsTheFirst) {
    Boot();
    ASSERT_NE(Scene()->MortarObject(), nullptr);
    EXPECT_FALSE(Scene()->MortarObject()->activeSelf());
    // The mortar is checked without waiting for the drop, so it has to appear as soon as floor 2
    // becomes the current one.
    BringDownCurrentFloor();
    EXPECT_TRUE(Scene()->MortarObject()->activeSelf());
}

TEST_F(LevelSceneTest, TheCircleLevelRepeatsTheFourTemplates) {
    // The result is (level - 1) % 4 + 1, so 4 stays 4 and 5 goes back to 1. Naming std::pair in
    // the first entry sets the element type for the plain braces after it.
    for (auto [level, circle] : {std::pair{1, 1}, {4, 4}, {5, 1}, {8, 4}, {9, 1}})
        EXPECT_EQ(SceneMgr::GetCircleLevel(level), circle) << level;
}

TEST_F(LevelSceneTest, FirstOfANewKindOnTheRoadIsCountedAndTheCountSurvivesARestart) {
    Boot();
    CorpseData* speed = CorpseMgr::Instance()->GetCorpseData(EnumCorpseType::Speed);
    ASSERT_NE(speed, nullptr);
    speed->IsUnlock.SetValue(true);
    // The test cannot choose which kind CreateCorpse makes, so it keeps asking until the count
    // reads 2. The limit of 400 makes it fail instead of looping forever.
    for (int i = 0; i < 400 && LevelScene::CreateCount(EnumCorpseType::Speed)->Value() < 2; ++i)
        ASSERT_TRUE(Scene()->CreateCorpse());
    EXPECT_EQ(LevelScene::CreateCount(EnumCorpseType::Speed)->Value(), 2);
    EXPECT_EQ(LevelScene::CreateCount(EnumCorpseType::Common)->Value(), 0);  // never counted
    QuitAndBoot();
    EXPECT_EQ(LevelScene::CreateCount(EnumCorpseType::Speed)->Value(), 2);
}

TEST_F(LevelSceneTest, ARestartBringsBackTheBuildingAsItStood) {
    Boot();
    EnterOne();
    EnterOne();
    BringDownCurrentFloor();  // floor 1 dies with three zombies in it
    Seconds(1.0f);            // a save in the middle of the drop
    EnterOne();
    // Read right before the restart with no time in between, as the zombie inside would wear the
    // floor down further.
    const float secondLife = Floor(2)->Life->Value();
    // The expected height is where the drop ends, not where the save caught it: a restart puts the
    // building straight at its final depth.
    const float sunkY = Building()->OriPos().y - Floor(2)->GetLayerLowHigh();

    QuitAndBoot();
    ASSERT_NE(Scene(), nullptr);
    EXPECT_FALSE(Floor(1)->IsAlive->Value());
    EXPECT_EQ(Floor(1)->CorpseCount->Value(), 3);
    EXPECT_TRUE(Floor(2)->IsUnlock->Value());
    EXPECT_TRUE(Floor(2)->IsAlive->Value());
    EXPECT_EQ(Floor(2)->CorpseCount->Value(), 1);
    EXPECT_FLOAT_EQ(Floor(2)->Life->Value(), secondLife);
    EXPECT_EQ(Building()->CurBuildLayer(), Floor(2));
    EXPECT_NEAR(Building()->transform()->position().y, sunkY, 1e-3f);
    // Three zombies in the dead floor and one in floor 2: fallen floors still count after a
    // restart.
    EXPECT_EQ(Game()->BuildingCorpseCount(), 4);
}

}  // namespace
