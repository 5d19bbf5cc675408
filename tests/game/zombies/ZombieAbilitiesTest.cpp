// The special zombies on the shipped level and zombie templates: their lives and speeds, the
// shield aura's defence, the laugh that draws the windows' fire, the mage raising bodies, the
// coin zombie's payout and the bomber's blast on the floor on screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Haptics.h"
#include "game/battle/Bullet.h"
#include "game/battle/DeadBody.h"
#include "game/battle/People.h"
#include "game/core/GameLayers.h"
#include "game/core/ObjectPool.h"
#include "game/core/Util.h"
#include "game/refdata/RefCorpse.h"
#include "game/zombies/BoomCorpse.h"
#include "game/zombies/CoinCorpse.h"
#include "game/zombies/CorpseData.h"
#include "game/zombies/CorpseMgr.h"
#include "game/zombies/CorpseStats.h"
#include "game/zombies/LaughCorpse.h"
#include "game/zombies/MageCorpse.h"
#include "game/zombies/ShieldCorpse.h"
#include "game/zombies/ShieldCorpseCollider.h"
#include "game/zombies/SpeedCorpse.h"
#include "tests/game/battle/BattleFixture.h"

using namespace game;
using engine::Vector3;

namespace {

class ZombieAbilitiesTest : public testing_support::BattleFixture {
protected:
    static CorpseData* Type(EnumCorpseType type) {
        return CorpseMgr::Instance()->GetCorpseData(type);
    }

    // A new zombie of `type` sent to the entrance: a type just unlocked is the next one there.
    // The type counts as met before: the first of a kind would open the new-zombie dialog,
    // which stops the battle until it is closed.
    static CommonCorpse* SendNew(EnumCorpseType type) {
        Type(type)->DoUnlock();
        LevelScene::CreateCount(type)->SetValue(1);
        CommonCorpse* z = Send(true);
        EXPECT_TRUE(z && z->Data == Type(type));
        return z;
    }

    // A zombie of `type` raised from a body on the spawn line until it is sent where asked (a
    // raised zombie keeps its body's type wherever it goes; a new special one only ever goes to
    // the entrance). Half a life, as raised ones have.
    static CommonCorpse* SendRaised(EnumCorpseType type, bool toEntrance) {
        engine::Transform* from = Scene()->transform()->Find("Pos/CreatePos");
        Scene()->CreateDeadBody(from->position(), Vector3(), Type(type));
        DeadBody* body = Scene()->DeadBodyList().back();
        for (int tries = 0; tries < 200; ++tries) {
            if (!Scene()->CreateCorpse(body)) break;
            CommonCorpse* z = Scene()->AllCorpseList().back();
            if (z->Target()->IsEnterPos() == toEntrance) {
                body->Clear();
                return z;
            }
            z->Clear();
        }
        ADD_FAILURE() << "no zombie went where asked";
        return nullptr;
    }

    // A zombie standing where it is put, off the level's lists: nothing moves it but the test.
    static CommonCorpse* Stand(const char* prefab, Vector3 at, EnumCorpseType type) {
        engine::GameObject* go =
            ObjectPool::Instance()->Get("Person", prefab, Scene()->transform(), true);
        CommonCorpse* z = Util::AddMissingComponent<CommonCorpse>(go);
        go->transform()->SetPosition(at);
        z->Init(Type(type));
        return z;
    }
};

TEST_F(ZombieAbilitiesTest, EachTypeHasItsLifeAndSpeed) {
    Boot();
    Disarm();
    struct Case {
        EnumCorpseType type;
        float lives;  // in common lives, from S
        float speed;  // after the climb, from S
    };
    auto s = [](EnumCorpseType t) { return Type(t)->GetSpecialProperty(); };
    const Case cases[] = {
        {EnumCorpseType::Speed, 2.5f, (s(EnumCorpseType::Speed) + 1) * 3},
        {EnumCorpseType::HighHp, s(EnumCorpseType::HighHp) + 1, 3},
        {EnumCorpseType::Mage, 2.5f, 5.0f / 3.0f},
        {EnumCorpseType::Shield, 2.5f, 3},
        {EnumCorpseType::Laugh, 2.5f, 3},
        {EnumCorpseType::Coin, 1, 3},
        {EnumCorpseType::Boom, 2.5f, 3},
    };
    for (const Case& c : cases) {
        CommonCorpse* z = SendNew(c.type);
        ASSERT_NE(z, nullptr);
        const char* name = Type(c.type)->RefData->PrefabName[0].c_str();
        EXPECT_FLOAT_EQ(z->MaxLife, CommonCorpse::BaseLife * c.lives) << name;
        EXPECT_FLOAT_EQ(z->Life, z->MaxLife) << name;
        Seconds(2.2f);  // the climb
        ASSERT_NE(z->Agent(), nullptr) << name;
        EXPECT_FLOAT_EQ(z->Agent()->speed(), c.speed) << name;
        z->Clear();
    }
    // The speed grows with the type's level.
    Type(EnumCorpseType::Speed)->LevelUp(9);
    auto* fast = dynamic_cast<SpeedCorpse*>(SendNew(EnumCorpseType::Speed));
    ASSERT_NE(fast, nullptr);
    EXPECT_FLOAT_EQ(fast->MoveSpeed(), (0.1f * 10 + 1.5f + 1) * 3);
}

TEST_F(ZombieAbilitiesTest, TheAuraEnteredLastGivesTheDefenceUntilEveryAuraIsLeft) {
    Boot();
    const Vector3 a{100, 0, 100}, b{108, 0, 100};  // auras 5.75 round: they overlap in the middle
    auto* shieldA = dynamic_cast<ShieldCorpse*>(Stand("ZombieShield", a, EnumCorpseType::Shield));
    ASSERT_NE(shieldA, nullptr);
    ASSERT_NE(shieldA->CorpseCollider(), nullptr);
    EXPECT_EQ(shieldA->CorpseCollider()->Corpse(), shieldA);
    EXPECT_FALSE(shieldA->CorpseCollider()->Effect()->activeSelf());  // shown once it runs
    CommonCorpse* z = Stand("ZombieCommon1", {98, 0, 100}, EnumCorpseType::Common);
    Frames(1);
    const float valueA = Type(EnumCorpseType::Shield)->GetSpecialProperty();
    EXPECT_FLOAT_EQ(z->Defense(), valueA);
    EXPECT_FLOAT_EQ(shieldA->Defense(), valueA);  // the bearer stands in its own aura
    EXPECT_EQ(CorpseStats::Instance().Shielded, 2);

    // A second aura, entered while the type is stronger: its value applies, and stays after
    // leaving it while the first still covers the zombie.
    Type(EnumCorpseType::Shield)->LevelUp(10);
    const float valueB = Type(EnumCorpseType::Shield)->GetSpecialProperty();
    ASSERT_GT(valueB, valueA);
    auto* shieldB = dynamic_cast<ShieldCorpse*>(Stand("ZombieShield", b, EnumCorpseType::Shield));
    ASSERT_NE(shieldB, nullptr);
    struct Step {
        float x;
        float defense;
        int auras;
    };
    for (Step s :
         {Step{104, valueB, 2}, Step{98, valueB, 1}, Step{120, 0, 0}, Step{110, valueB, 1}}) {
        z->transform()->SetPosition({s.x, 0, 100});
        Frames(1);
        EXPECT_FLOAT_EQ(z->Defense(), s.defense) << s.x;
        EXPECT_EQ(z->ShieldCorpseList().size(), static_cast<size_t>(s.auras)) << s.x;
    }
    const auto& inB = shieldB->CorpseCollider()->ProtectList();
    EXPECT_NE(std::find(inB.begin(), inB.end(), z), inB.end());

    // Something tagged as a zombie that is none, on the zombies' layer, is ignored.
    engine::GameObject* stray = engine::World::Instance().CreateGameObject("stray");
    stray->tag = "Corpse";
    stray->layer = GameLayers::Corpse;
    stray->transform()->SetPosition(b);
    stray->AddComponent<engine::SphereCollider>()->isTrigger = true;
    Frames(1);
    EXPECT_EQ(inB.size(), 2u);  // the bearer and z

    // A dead bearer's aura keeps working until its object goes back to the pool.
    shieldB->Death();
    EXPECT_FALSE(shieldB->CorpseCollider()->Effect()->activeSelf());
    Frames(1);
    EXPECT_FLOAT_EQ(z->Defense(), valueB);
    Seconds(2.1f);
    EXPECT_FALSE(shieldB->gameObject()->activeInHierarchy());
    EXPECT_FLOAT_EQ(z->Defense(), 0.0f);
    EXPECT_TRUE(z->ShieldCorpseList().empty());

    // Sent out, the aura shows while the bearer climbs and runs.
    CommonCorpse* runner = SendNew(EnumCorpseType::Shield);
    ASSERT_NE(runner, nullptr);
    EXPECT_TRUE(dynamic_cast<ShieldCorpse*>(runner)->CorpseCollider()->Effect()->activeSelf());
}

// A bullet flying into an aura hits the zombie just inside its rim: the aura is not in its way.
TEST_F(ZombieAbilitiesTest, ABulletPassesThroughAnAuraToTheZombieInside) {
    Boot();
    // At the bullet's height the aura's rim is at x = 105.68, the zombie's side at 105.5.
    Stand("ZombieShield", {100, 0, 100}, EnumCorpseType::Shield);
    CommonCorpse* z = Stand("ZombieCommon1", {105.1f, 0, 100}, EnumCorpseType::Common);
    z->ChangeState(EnumCorpseState::Run);  // standing there, but open to hits
    Frames(1);
    ASSERT_GT(z->Defense(), 0.0f);
    engine::GameObject* go =
        ObjectPool::Instance()->Get("", "Bullet", {110, 0.9f, 100}, engine::Quaternion::identity());
    ASSERT_NE(go, nullptr);
    Bullet* bullet = Util::AddMissingComponent<Bullet>(go);
    bullet->Init();
    // A frame's flight from 106 to 105 enters the aura and the zombie; the next starts inside.
    bullet->Shot({90, 0.9f, 100}, 1.0f);
    const float life = z->Life;
    Frames(10);
    EXPECT_LT(z->Life, life);
    EXPECT_FALSE(go->activeSelf());  // spent on the zombie
}

TEST_F(ZombieAbilitiesTest, ALaughDrawsEveryWindowAndNoHitHurtsUntilItEnds) {
    Boot();
    for (OutPeoplePos* p : Scene()->OutPeopleList())
        p->KillPeople();  // nobody outside hunts it; the windows stay manned
    auto* laugh = dynamic_cast<LaughCorpse*>(SendRaised(EnumCorpseType::Laugh, false));
    ASSERT_NE(laugh, nullptr);
    laugh->MaxLife = laugh->Life = 1000.0f;  // the windows must not shoot it dead first
    EXPECT_FLOAT_EQ(laugh->ReleaseTime(), Type(EnumCorpseType::Laugh)->GetSpecialProperty());
    EXPECT_FLOAT_EQ(laugh->ReleaseTime(), (0.1f + 1) * 2.5f);
    ASSERT_TRUE(
        RunUntil([laugh] { return laugh->SkillState() == EnumSkillState::Releasing; }, 20.0f));
    int manned = 0;
    for (Window* w : Building()->AllWindowList())
        if (People* p = w->PeoplePos()->people) {
            ++manned;
            EXPECT_EQ(p->Target(), laugh);
        }
    EXPECT_GT(manned, 0);

    const float life = laugh->Life;
    laugh->Damage(10.0f);
    laugh->Damage(10.0f, laugh->transform()->position());
    EXPECT_FLOAT_EQ(laugh->Life, life);
    EXPECT_EQ(CorpseStats::Instance().Laughs, 1);
    EXPECT_EQ(CorpseStats::Instance().HitsLaughedOff, 2);
    ASSERT_TRUE(
        RunUntil([laugh] { return laugh->SkillState() != EnumSkillState::Releasing; }, 4.0f));
    EXPECT_EQ(laugh->SkillState(), EnumSkillState::Cool);
    const float after = laugh->Life;
    laugh->Damage(10.0f);
    EXPECT_FLOAT_EQ(laugh->Life, after - 10.0f);
}

TEST_F(ZombieAbilitiesTest, AMageRaisesAtMostTheWholePartOfItsValueAndOnlyCommonBodies) {
    Boot();
    Disarm();
    Type(EnumCorpseType::Mage)->LevelUp(8);  // level 9: S = 2 + 0.1 x 9 = 2.9
    ASSERT_NEAR(Type(EnumCorpseType::Mage)->GetSpecialProperty(), 2.9f, 1e-5f);
    auto* mage = dynamic_cast<MageCorpse*>(SendRaised(EnumCorpseType::Mage, false));
    ASSERT_NE(mage, nullptr);
    ASSERT_TRUE(RunUntil([mage] { return mage->ArrivePos(); }, 40.0f));
    ASSERT_EQ(mage->RaisedCount(), 0);  // nothing lay near it on the way

    // Round the mage: a special body nearest, three common ones within reach, one beyond.
    const Vector3 at = mage->transform()->position();
    const Vector3 toRoad{0, 0, -1};
    ASSERT_TRUE(Scene()->DeadBodyList().empty());
    Scene()->CreateDeadBody(at + toRoad * 1.0f, Vector3(), Type(EnumCorpseType::Speed));
    for (float d : {3.0f, 4.0f, 5.0f, 16.0f})
        Scene()->CreateDeadBody(at + toRoad * d, Vector3(), Type(EnumCorpseType::Common));
    DeadBody* special = Scene()->DeadBodyList()[0];
    DeadBody* far = Scene()->DeadBodyList()[4];
    const size_t zombies = Scene()->AllCorpseList().size();

    ASSERT_TRUE(RunUntil([mage] { return mage->RaisedCount() > 0; }, 20.0f));
    EXPECT_EQ(mage->SkillState(), EnumSkillState::Releasing);
    EXPECT_EQ(mage->RaisedCount(), 2);
    EXPECT_EQ(CorpseStats::Instance().Raised, 2);
    Seconds(1.9f);  // the balls' flight
    const auto& bodies = Scene()->DeadBodyList();
    EXPECT_EQ(bodies.size(), 3u);
    EXPECT_NE(std::find(bodies.begin(), bodies.end(), special), bodies.end());
    EXPECT_NE(std::find(bodies.begin(), bodies.end(), far), bodies.end());
    ASSERT_EQ(Scene()->AllCorpseList().size(), zombies + 2);
    for (size_t i = zombies; i < zombies + 2; ++i) {
        CommonCorpse* raised = Scene()->AllCorpseList()[i];
        EXPECT_EQ(raised->Data, Type(EnumCorpseType::Common));
        EXPECT_FLOAT_EQ(raised->MaxLife, CommonCorpse::BaseLife * 0.5f);
    }
    EXPECT_EQ(mage->RaisedCount(), 2);  // still casting: no second search
}

TEST_F(ZombieAbilitiesTest, ACoinZombiePaysWhenKilledAndNothingWhenItGetsIn) {
    Boot();
    Disarm();
    const double payout = GameMgr::LevelFactor(1) * 1000.0f * (0.1f + 1.0f);
    ASSERT_FLOAT_EQ(Type(EnumCorpseType::Coin)->GetSpecialProperty(), payout);
    CommonCorpse* killed = SendNew(EnumCorpseType::Coin);
    ASSERT_NE(killed, nullptr);
    Seconds(2.2f);
    double before = Game()->Coin->Value();
    killed->Damage(1000.0f);
    EXPECT_DOUBLE_EQ(Game()->Coin->Value() - before, payout);
    EXPECT_EQ(CorpseStats::Instance().CoinDrops, 1);
    EXPECT_EQ(CorpseStats::Instance().Killed, 1);

    CommonCorpse* in = SendNew(EnumCorpseType::Coin);
    ASSERT_NE(in, nullptr);
    before = Game()->Coin->Value();
    ASSERT_TRUE(RunUntil([] { return Floor(1)->CorpseCount->Value() == 1; }, 30.0f));
    EXPECT_LT(Game()->Coin->Value() - before, payout);
    EXPECT_EQ(CorpseStats::Instance().CoinDrops, 1);
}

TEST_F(ZombieAbilitiesTest, ABomberDamagesTheFloorOnceThenDiesAtAWallOrGoesIn) {
    Boot();
    Disarm();
    const float power = Type(EnumCorpseType::Boom)->GetSpecialProperty();
    EXPECT_FLOAT_EQ(power, (0.15f + 1) * 300);
    for (bool toEntrance : {false, true}) {
        CommonCorpse* boom = SendRaised(EnumCorpseType::Boom, toEntrance);
        ASSERT_NE(boom, nullptr);
        BuildLayer* floor = Building()->CurBuildLayer();
        const float life = floor->Life->Value();
        const int inside = floor->CorpseCount->Value();
        const auto pulses = engine::Haptics::Count(engine::HapticType::MediumImpact);
        const size_t bodies = Scene()->DeadBodyList().size();
        ASSERT_TRUE(RunUntil([boom] { return boom->ArrivePos(); }, 40.0f)) << toEntrance;
        EXPECT_FLOAT_EQ(floor->Life->Value(), life - power) << toEntrance;
        EXPECT_EQ(engine::Haptics::Count(engine::HapticType::MediumImpact), pulses + 1);
        EXPECT_EQ(floor->CorpseCount->Value(), inside + (toEntrance ? 1 : 0));
        EXPECT_EQ(boom->State(), EnumCorpseState::Death);
        Seconds(2.2f);
        // Dead by the wall it leaves a body; the one that went in leaves none.
        EXPECT_EQ(Scene()->DeadBodyList().size(), bodies + (toEntrance ? 0 : 1)) << toEntrance;
    }
    EXPECT_EQ(CorpseStats::Instance().Blasts, 2);
    EXPECT_EQ(CorpseStats::Instance().Killed, 0);  // a blast is no kill
}

}  // namespace
