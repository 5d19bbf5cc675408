// The mortar, its shells and the fences through the shipped templates: the mortar holds fire on
// the first floor, while the building sinks and once it has fallen, and takes only zombies far
// enough off; a shell flies its arc to where its zombie is going and bursts with a blast that
// weakens towards the rim; the fences break in their order as the building loses life and stay
// broken.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/graphics/Renderer.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Haptics.h"
#include "game/battle/Fence.h"
#include "game/battle/Mortar.h"
#include "game/battle/MortarShell.h"
#include "game/core/ObjectPool.h"
#include "game/core/Util.h"
#include "game/economy/GameMgr.h"
#include "game/refdata/RefBuilding.h"
#include "tests/game/battle/BattleFixture.h"

using namespace game;
using engine::Vector3;

namespace {

class WeaponsTest : public testing_support::BattleFixture {
protected:
    static std::vector<MortarShell*> Flying() {
        std::vector<MortarShell*> all;
        engine::World::Instance().FindObjectsOfType(all);
        std::vector<MortarShell*> flying;
        for (MortarShell* s : all)
            if (s->HasShot()) flying.push_back(s);
        return flying;
    }

    // A shell from the pool, ready at `at`, as the mortar readies one.
    static MortarShell* ShellAt(Vector3 at) {
        engine::GameObject* go = ObjectPool::Instance()->Get("", "MortalShell", true);
        EXPECT_NE(go, nullptr);
        if (!go) return nullptr;
        MortarShell* shell = Util::AddMissingComponent<MortarShell>(go);
        shell->Init();
        go->transform()->SetPosition(at);
        return shell;
    }

    // A zombie sent to the entrance, out of the ground and running.
    static CommonCorpse* Runner() {
        CommonCorpse* z = Send(true);
        EXPECT_NE(z, nullptr);
        if (!z) return nullptr;
        EXPECT_TRUE(RunUntil([z] { return z->State() == EnumCorpseState::Run; }, 3.0f));
        return z;
    }

    // Sets every floor's life to the same share of its most, so the building has lost `damage`.
    static void DamageBuilding(float damage) {
        for (BuildLayer* f : Building()->LayerList)
            f->Life->SetValue(f->RefDataLayer->MaxLife * (1.0f - damage));
    }
};

TEST_F(WeaponsTest, TheMortarHoldsFireOnTheFirstFloorAndWhileTheBuildingSinks) {
    Boot();
    Disarm();
    Mortar* mortar = Scene()->Mortar();
    ASSERT_NE(mortar, nullptr);
    EXPECT_EQ(mortar->State(), EnumMortarState::Attack);
    ASSERT_NE(mortar->ShotPos(), nullptr);

    // On floor 1 it is hidden, and even asked to it does not fire at a zombie far off.
    ASSERT_NE(Runner(), nullptr);
    mortar->Attack();
    EXPECT_TRUE(Flying().empty());
    Scene()->ClearRole();

    BringDownCurrentFloor();
    EXPECT_TRUE(Scene()->MortarObject()->activeSelf());
    EXPECT_TRUE(mortar->IsStopAttack());
    ASSERT_NE(Runner(), nullptr);
    mortar->Attack();
    EXPECT_TRUE(Flying().empty()) << "fired while the building sinks";

    // The drop is over after five seconds; the first attempt came as the mortar was shown, so
    // the next is ten seconds after the floor fell.
    Seconds(BaseBuilding::DropTime - 2.0f + 0.2f);
    EXPECT_FALSE(mortar->IsStopAttack());
    EXPECT_TRUE(Flying().empty());
    Scene()->ClearRole();
    ASSERT_NE(Runner(), nullptr);
    EXPECT_TRUE(Flying().empty());
    ASSERT_TRUE(RunUntil([] { return !Flying().empty(); }, 4.0f));
    EXPECT_EQ(Flying().size(), 1u);
    EXPECT_NEAR(mortar->AttackTimer(), 0.0f, 0.05f);
}

TEST_F(WeaponsTest, TheMortarTakesOnlyAZombieMoreThanFifteenUnitsOff) {
    Boot();
    Disarm();
    BringDownCurrentFloor();
    Seconds(BaseBuilding::DropTime + 0.1f);
    Mortar* mortar = Scene()->Mortar();
    ASSERT_FALSE(mortar->IsStopAttack());
    const Vector3 at = mortar->transform()->position();

    CommonCorpse* near = Runner();
    CommonCorpse* far = Runner();
    ASSERT_TRUE(near && far);
    ASSERT_TRUE(Flying().empty()) << "the mortar's own next attempt is still to come";
    // The nearer one stands well within reach, the other 20 units off along the road.
    near->transform()->SetPosition({at.x, 0, at.z - 8.0f});
    far->transform()->SetPosition({at.x, 0, at.z - 20.0f});
    EXPECT_EQ(Scene()->HasMortalAttackCorpse(at, Mortar::AttackDistance), far);
    mortar->Attack();
    ASSERT_EQ(Flying().size(), 1u);
    EXPECT_NEAR(Flying()[0]->AttackPower(), mortar->GetPower(), 1e-5f);
    // It starts at the mortar's muzzle.
    EXPECT_LT((Flying()[0]->transform()->position() - mortar->ShotPos()->position()).magnitude(),
              1e-4f);

    // With nobody beyond reach it does nothing.
    Flying()[0]->Clear();
    far->transform()->SetPosition({at.x, 0, at.z - 14.0f});
    mortar->Attack();
    EXPECT_TRUE(Flying().empty());
}

TEST_F(WeaponsTest, TheShellsPowerGrowsWithTheFloorOnScreen) {
    Boot();
    Disarm();
    ASSERT_EQ(Building()->TotalLayers(), 4);
    ASSERT_EQ(Game()->GameLevel(), 1);
    // ((F - 1) * 0.2 + 1) * N + F on level 1.
    for (float expected : {6.8f, 8.6f, 10.4f}) {
        BringDownCurrentFloor();
        Seconds(0.5f);
        EXPECT_NEAR(Scene()->Mortar()->GetPower(), expected, 1e-4f)
            << "floor " << Building()->CurBuildLayer()->Layer();
    }
}

TEST_F(WeaponsTest, AFallenBuildingsMortarFallsSilentAndTheNextLevelsTakesOver) {
    Boot();
    Disarm();
    // Each level brought down floor by floor; the last one stays on screen once fallen.
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE(level);
        Mortar* mortar = Scene()->Mortar();
        ASSERT_NE(mortar, nullptr);
        EXPECT_EQ(mortar->State(), EnumMortarState::Attack);
        while (Building()->IsAlive()) {
            BringDownCurrentFloor();
            Seconds(0.1f);
        }
        EXPECT_EQ(mortar->State(), EnumMortarState::Death);
        mortar->StopAttack(false);
        mortar->Attack();
        EXPECT_TRUE(Flying().empty());
        if (level == 4) break;
        ASSERT_TRUE(
            RunUntil([level] { return Scene()->Level == level + 1 && Scene()->Entered(); }, 10.0f));
    }
}

TEST_F(WeaponsTest, AShellFliesItsArcToWhereItsZombieIsGoing) {
    Boot();
    Disarm();
    CommonCorpse* z = Runner();
    ASSERT_NE(z, nullptr);
    const Vector3 from(0, 12, 2);
    MortarShell* shell = ShellAt(from);
    ASSERT_NE(shell, nullptr);
    const Vector3 next = z->GetNextPos(MortarShell::AimAhead);
    shell->Shot(z, 5.0f);

    const Vector3 target = shell->TargetPos();
    EXPECT_LE(std::hypot(target.x - next.x, target.z - next.z), MortarShell::Scatter + 1e-4f);
    EXPECT_FLOAT_EQ(target.y, next.y);
    const Vector3 high = shell->HightestPos();
    EXPECT_FLOAT_EQ(high.x, 0.4f * (from.x + target.x));
    EXPECT_FLOAT_EQ(high.y, from.y + MortarShell::flyHeight);
    EXPECT_FLOAT_EQ(high.z, 0.4f * (from.z + target.z));
    EXPECT_NEAR(shell->FlyTime(), ((from - high).magnitude() + (high - target).magnitude()) / 18,
                1e-4f);

    // It climbs, comes down, and bursts as its flight time runs out, where it was aimed.
    const std::int64_t impacts = engine::Haptics::Count(engine::HapticType::LightImpact);
    float top = from.y;
    Vector3 last = from;
    float flown = 0;
    while (shell->HasShot() && flown < 10.0f) {
        last = shell->transform()->position();
        top = std::fmax(top, last.y);
        Frames(1);
        flown += 1.0f / 60.0f;
    }
    EXPECT_FALSE(shell->HasShot());
    EXPECT_NEAR(flown, shell->FlyTime(), 1.5f / 60.0f);
    EXPECT_GT(top, from.y + 3.0f);
    EXPECT_LT(top, high.y);
    EXPECT_LT(std::hypot(last.x - target.x, last.z - target.z), 1.0f);
    EXPECT_EQ(engine::Haptics::Count(engine::HapticType::LightImpact), impacts + 1);
    EXPECT_FALSE(shell->gameObject()->activeSelf()) << "back in the pool";
}

TEST_F(WeaponsTest, TheBlastWeakensToSixtyPercentAtTheRim) {
    Boot();
    Disarm();
    CommonCorpse* z = Runner();
    ASSERT_NE(z, nullptr);
    const Vector3 centre(0, 0, -18);
    struct Case {
        Vector3 offset;  // of the zombie from where the shell bursts
        float share;     // of the power it takes
    };
    // The common zombie's collider is 0.4 wide: at 4.0 it still reaches into the 3.8 blast.
    // The shell bursts 2 units up; the zombie's own height enters, not the difference.
    for (Case c : {Case{{0, 0, 0}, 1.0f}, Case{{1.9f, 0, 0}, 0.8f}, Case{{0, 0, -2.85f}, 0.7f},
                   Case{{0, 0, 4.0f}, 0.6f}, Case{{4.5f, 0, 0}, 0.0f}}) {
        SCOPED_TRACE(c.offset.x + c.offset.z);
        z->transform()->SetPosition(centre + c.offset);
        z->Life = 100;
        engine::Physics::SyncTransforms();
        MortarShell* shell = ShellAt(centre + Vector3(0, 2, 0));
        ASSERT_NE(shell, nullptr);
        shell->Shot(z, 10.0f);
        shell->transform()->SetPosition(centre + Vector3(0, 2, 0));
        shell->Boom();
        EXPECT_NEAR(100 - z->Life, 10.0f * c.share, 1e-4f);
    }
    for (auto [distance, share] : {std::pair{0.0f, 1.0f}, {1.9f, 0.8f}, {3.8f, 0.6f}, {9.0f, 0.6f}})
        EXPECT_NEAR(MortarShell::BlastDamage(10, distance), 10 * share, 1e-4f) << distance;

    // A zombie with a second collider in reach is hurt once.
    z->gameObject()->AddComponent<engine::SphereCollider>()->radius = 0.3f;
    z->transform()->SetPosition(centre);
    z->Life = 100;
    engine::Physics::SyncTransforms();
    MortarShell* shell = ShellAt(centre);
    shell->Shot(z, 10.0f);
    shell->transform()->SetPosition(centre);
    shell->Boom();
    EXPECT_NEAR(100 - z->Life, 10.0f, 1e-4f);
}

TEST_F(WeaponsTest, TheTrailLingersAfterTheBurstUnlessTheShellFliesAgain) {
    Boot();
    Disarm();
    CommonCorpse* z = Runner();
    ASSERT_NE(z, nullptr);
    MortarShell* shell = ShellAt({0, 12, 2});
    ASSERT_NE(shell, nullptr);
    engine::Transform* trail = shell->Trail();
    ASSERT_NE(trail, nullptr);
    shell->Shot(z, 1.0f);
    EXPECT_EQ(trail->parent(), shell->transform()->Find("Tail"));
    shell->Boom();
    EXPECT_TRUE(trail->gameObject()->activeInHierarchy()) << "the trail hangs on in the air";
    EXPECT_NE(trail->parent(), shell->transform()->Find("Tail"));
    Seconds(MortarShell::TrailTime + 0.1f);
    EXPECT_FALSE(trail->gameObject()->activeSelf());

    // Burst again, and fired again before the old trail's time is up: the trail is the new
    // flight's and stays.
    shell = ShellAt({0, 12, 2});
    ASSERT_EQ(shell->Trail(), trail) << "the pool hands the same shell out again";
    shell->Shot(z, 1.0f);
    shell->Boom();
    Seconds(MortarShell::TrailTime - 1.0f);
    shell = ShellAt({0, 12, 2});
    shell->Shot(z, 1.0f);
    ASSERT_GT(shell->FlyTime(), 1.5f);
    Seconds(1.2f);
    ASSERT_TRUE(shell->HasShot());
    EXPECT_TRUE(trail->gameObject()->activeInHierarchy());
    EXPECT_EQ(trail->parent(), shell->transform()->Find("Tail"));
}

TEST_F(WeaponsTest, FencesBreakInTheirOrderAsTheBuildingLosesLifeAndStayBroken) {
    Boot();
    Disarm();
    const std::vector<Fence*>& fences = Scene()->FenceList();
    ASSERT_EQ(fences.size(), 6u);
    auto broken = [&fences](std::size_t k) { return !fences[k]->IsAlive->Value(); };
    auto checkLook = [](Fence* f) {
        SCOPED_TRACE(f->Index());
        const bool stands = f->IsAlive->Value();
        engine::Transform* t = f->transform();
        EXPECT_EQ(f->GetComponent<engine::Renderer>()->enabled(), stands);
        EXPECT_EQ(t->Find("fence_1Shadow")->gameObject()->activeSelf(), stands);
        EXPECT_EQ(t->Find("ef_FireSmall")->gameObject()->activeSelf(), !stands && f->UseFire);
        engine::Transform* pieces = t->Find("Damages");
        ASSERT_EQ(pieces->childCount(), 2);
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(pieces->GetChild(k)->gameObject()->activeSelf(),
                      !stands && k == f->DamageIndex % 2);
    };
    for (std::size_t k = 0; k < fences.size(); ++k) {
        EXPECT_EQ(fences[k]->Index(), static_cast<int>(k));
        checkLook(fences[k]);
    }

    // Part k of 6 breaks once the building has lost (k + 1) / 6 of its life.
    struct Step {
        float damage;
        std::size_t broken;
    };
    auto run = [&](const std::vector<Fence*>& list, Step s) {
        SCOPED_TRACE(s.damage);
        DamageBuilding(s.damage);
        Seconds(Fence::CheckInterval + 0.1f);
        for (std::size_t k = 0; k < list.size(); ++k)
            EXPECT_EQ(!list[k]->IsAlive->Value(), k < s.broken) << "fence " << k;
    };
    for (Step s : {Step{0.1f, 0}, Step{0.2f, 1}, Step{0.45f, 2}, Step{0.55f, 3}})
        run(fences, s);
    for (Fence* f : fences)
        checkLook(f);
    // Life coming back mends no fence, and a restart finds them as they were.
    DamageBuilding(0.0f);
    Seconds(Fence::CheckInterval + 0.1f);
    EXPECT_TRUE(broken(2));
    EXPECT_FALSE(broken(3));

    QuitAndBoot();
    const std::vector<Fence*>& again = Scene()->FenceList();
    ASSERT_EQ(again.size(), 6u);
    run(again, Step{0.0f, 3});
    for (Fence* f : again)
        checkLook(f);
    // The last breaks only with the building's last life.
    run(again, Step{0.99f, 5});
    run(again, Step{1.0f, 6});
}

}  // namespace
