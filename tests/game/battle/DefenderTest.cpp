// The building's defenders through the shipped templates: windows that fall with their floor's
// damage and fill with zombies, the door that falls to a crowd, the machine gunner of an upper
// floor, defenders that shoot a running zombie dead, and a ground defender a zombie runs down.
#include <gtest/gtest.h>

#include "game/battle/People.h"
#include "game/economy/UpgradeData.h"
#include "game/economy/UpgradeMgr.h"
#include "game/refdata/RefBuilding.h"
#include "tests/game/battle/BattleFixture.h"

using namespace game;

namespace {

class DefenderTest : public testing_support::BattleFixture {};

Window* WindowAt(BuildLayer* floor, int index) {
    return floor->WindowList()[index];
}

void SetDamage(BuildLayer* floor, float share) {
    floor->Life->SetValue(floor->RefDataLayer->MaxLife * (1.0f - share));
}

TEST_F(DefenderTest, WindowsFallInOrderWithTheFloorsDamageAndFillWithZombies) {
    Boot();
    BuildLayer* first = Floor(1);
    ASSERT_EQ(first->WindowList().size(), 3u);
    Window* left = WindowAt(first, 0);
    Window* right = WindowAt(first, 2);
    ASSERT_FALSE(left->AtDoor);
    ASSERT_TRUE(WindowAt(first, 1)->AtDoor);
    ASSERT_EQ(left->CorpsePosList().size(), 2u);
    EXPECT_EQ(left->PeoplePos()->SurvivalState(), EnumSurvivalState::Attack);
    EXPECT_NE(left->PeoplePos()->people, nullptr);

    struct Step {
        float damage;
        bool leftStands, leftZombie0, leftZombie1, rightStands;
    };
    // Window 0 of 3 with two zombie places falls past 1/6, shows its second zombie from 2/6;
    // window 2 falls past 2/3 + 1/6.
    for (Step s : {Step{0.1f, true, false, false, true}, Step{0.2f, false, true, false, true},
                   Step{0.4f, false, true, true, true}, Step{0.9f, false, true, true, false}}) {
        SetDamage(first, s.damage);
        EXPECT_EQ(left->PeoplePos()->people != nullptr, s.leftStands) << s.damage;
        EXPECT_EQ(left->CorpsePosList()[0]->commonCorpse != nullptr, s.leftZombie0) << s.damage;
        EXPECT_EQ(left->CorpsePosList()[1]->commonCorpse != nullptr, s.leftZombie1) << s.damage;
        EXPECT_EQ(right->PeoplePos()->people != nullptr, s.rightStands) << s.damage;
    }
    EXPECT_EQ(left->PeoplePos()->SurvivalState(), EnumSurvivalState::Death);
    // A fallen window is never manned again, even at full life after a restart.
    QuitAndBoot();
    EXPECT_EQ(WindowAt(Floor(1), 0)->PeoplePos()->SurvivalState(), EnumSurvivalState::Death);
    EXPECT_EQ(WindowAt(Floor(1), 0)->PeoplePos()->people, nullptr);
}

TEST_F(DefenderTest, TheDoorFallsToFourZombiesInTheFloorOnScreenWhateverTheDamage) {
    Boot();
    Window* door = WindowAt(Floor(1), 1);
    SetDamage(Floor(1), 0.99f);
    Floor(1)->EnterCorpse(3);
    SetDamage(Floor(1), 0.99f);
    EXPECT_NE(door->PeoplePos()->people, nullptr);
    Floor(1)->EnterCorpse(1);
    Floor(1)->DoDamage(0.0f);  // the next change of life looks again
    EXPECT_EQ(door->PeoplePos()->people, nullptr);
    EXPECT_EQ(door->PeoplePos()->SurvivalState(), EnumSurvivalState::Death);
}

TEST_F(DefenderTest, TheLastWindowOfAnUpperFloorHoldsAMachineGun) {
    Boot();
    struct Case {
        int floor;
        EnumWeaponType weapon;
    };
    for (Case c : {Case{1, EnumWeaponType::Gun}, Case{2, EnumWeaponType::MachineGun},
                   Case{3, EnumWeaponType::MachineGun}}) {
        BuildLayer* floor = Floor(c.floor);
        WindowPos* place = floor->WindowList().back()->PeoplePos();
        place->AddPeopleEntity();
        ASSERT_NE(place->people, nullptr) << c.floor;
        EXPECT_EQ(place->people->WeaponType(), c.weapon) << c.floor;
        if (c.weapon == EnumWeaponType::MachineGun) {
            EXPECT_FLOAT_EQ(place->people->ShotInter(), 0.2f);
            // A machine gunner deals 0.3 of a hand gun's power: 0.975 x 0.3 at level 1.
            place->people->SetPowerProgress(0.3f);
            EXPECT_NEAR(place->people->GetAttackPower(), 0.2925f, 1e-5f);
        }
    }
}

TEST_F(DefenderTest, WindowDefendersShootARunningZombieDeadAndItLeavesABody) {
    Boot();
    for (OutPeoplePos* p : Scene()->OutPeopleList())
        p->KillPeople();
    CommonCorpse* z = Send(true);
    ASSERT_NE(z, nullptr);
    ASSERT_TRUE(RunUntil([z] { return z->State() == EnumCorpseState::Death; }, 20.0f));
    EXPECT_EQ(Floor(1)->CorpseCount->Value(), 0);
    Seconds(2.1f);
    EXPECT_EQ(Scene()->DeadBodyList().size(), 1u);
}

TEST_F(DefenderTest, AZombieRunsDownAGroundDefenderWhoDoesNotComeBack) {
    Boot();
    for (Window* w : Building()->AllWindowList())
        w->PeoplePos()->PeopleDeath();
    // A sturdy zombie, so the ground defenders' weak shots cannot stop it.
    UpgradeMgr::Instance()->GetUpgradeData(0)->LevelUp(50);
    OutPeoplePos* hunted = Scene()->GetOutPeople();
    ASSERT_NE(hunted, nullptr);
    CommonCorpse* z = Send(true);
    ASSERT_NE(z, nullptr);
    Seconds(2.1f);
    EXPECT_EQ(z->State(), EnumCorpseState::KillPeople);
    EXPECT_TRUE(hunted->ToAttack());
    EXPECT_NE(Scene()->GetOutPeople(), hunted) << "one zombie a defender";
    ASSERT_TRUE(RunUntil([hunted] { return !hunted->IsAlive->Value(); }, 20.0f));
    EXPECT_FALSE(hunted->ToAttack());
    Seconds(2.0f);
    EXPECT_EQ(hunted->Defender(), nullptr);
    const int index = hunted->Index;
    QuitAndBoot();
    EXPECT_FALSE(Scene()->OutPeopleList()[index]->IsAlive->Value());
    EXPECT_EQ(Scene()->OutPeopleList()[index]->Defender(), nullptr);
}

TEST_F(DefenderTest, RoofDefendersDieWithTheBuilding) {
    Boot();
    for (int i = 0; i < Building()->TotalLayers(); ++i) {
        BringDownCurrentFloor();
        Seconds(0.1f);
    }
    EXPECT_FALSE(Building()->IsAlive());
    for (OutPeoplePos* p : Scene()->TopPeopleList())
        EXPECT_FALSE(p->IsAlive->Value());
}

}  // namespace
