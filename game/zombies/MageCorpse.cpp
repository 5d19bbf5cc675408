/*
 * Raises lying bodies as zombies. ReleaseSkill, reached from the base's timer, collects body
 * colliders around the mage, and LaunchBall claims each chosen body and sends a ball to it. The
 * zombie is created when the ball's flight completes, not during the cast. Because that moment
 * comes later, the level and the body are checked again before anything is raised.
 */
#include "game/zombies/MageCorpse.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/anim/Animator.h"
#include "engine/anim/TweenShortcuts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/battle/DeadBody.h"
#include "game/battle/LevelScene.h"
#include "game/battle/SceneMgr.h"
#include "game/core/GameLayers.h"
#include "game/core/ObjectPool.h"
#include "game/refdata/RefCorpse.h"
#include "game/zombies/CorpseData.h"
#include "game/zombies/CorpseStats.h"

namespace game {

namespace {

// Compares pointers without reading through `body`, so it can be asked about one that has left the
// level's list.
bool Lies(const LevelScene* level, const DeadBody* body) {
    const auto& list = level->DeadBodyList();
    return std::find(list.begin(), list.end(), body) != list.end();
}

}  // namespace

void MageCorpse::Init(CorpseData* data) {
    SkillCorpse::Init(data);
    // A MaxLevel of 10 gives 15 slots, and missing data gives 5. The query fills no more than the
    // buffer holds, so this also limits how many bodies one cast can consider.
    const std::size_t size = data && data->RefData ? data->RefData->MaxLevel + 5 : 5;
    if (results.size() != size) results.assign(size, nullptr);
    moveSpeed = MageMoveSpeed;
    raisedCount = 0;
}

float MageCorpse::GetMaxHp() {
    return CommonCorpse::GetMaxHp() * SpecialLifeFactor;
}

void MageCorpse::ReleaseSkill() {
    SkillCorpse::ReleaseSkill();
    // The fraction is dropped: 2.9 allows two balls, while 0.9 allows none and skips the search.
    const int most = static_cast<int>(std::trunc(SpecialProperty()));
    int raised = 0;
    if (scene && most > 0 && !results.empty()) {
        const int found = engine::Physics::OverlapSphereNonAlloc(
            transform()->position(), SearchRadius, std::span<engine::Collider*>(results),
            1 << GameLayers::DeadBody);
        // The limit counts balls launched, not colliders looked at, so bodies passed over below do
        // not use it up.
        for (int i = 0; i < found && raised < most; ++i) {
            DeadBody* body =
                results[i] ? results[i]->gameObject()->GetComponent<DeadBody>() : nullptr;
            // Only a common body of this level that no other ball is after.
            if (!body || body->Raising() || !body->CorpseData() || !Lies(scene, body)) continue;
            if (body->CorpseData()->RefData->CorpseType != EnumCorpseType::Common) continue;
            LaunchBall(body);
            ++raised;
        }
        std::fill(results.begin(), results.end(), nullptr);  // no pointers kept past the cast
    }
    raisedCount += raised;
    CorpseStats::Instance().Raised += raised;
    if (scene) scene->SortCorpse();
    if (anim) anim->Play("zombieSpellChargeLoop", 0, 0.0f);
}

void MageCorpse::LaunchBall(DeadBody* body) {
    // Claimed before the ball leaves, so that the Raising() test in ReleaseSkill passes over this
    // body in later casts, other mages' included.
    body->SetRaising(true);
    LevelScene* level = scene;
    const engine::Vector3 me = transform()->position();
    engine::GameObject* ball = ObjectPool::Instance()->Get(
        "FX", "ef_resurrectionBall", {me.x, BallHeight, me.z}, engine::Quaternion::identity());
    // Holds the level and the body but not the mage, so the ball can finish its work whatever has
    // become of its caster.
    auto raise = [level, body] {
        // The level must still be on screen and the body still lying there, waiting for this
        // ball: a body cleared meanwhile (and perhaps laid down elsewhere since) is not raised.
        if (!SceneMgr::HasInstance() || SceneMgr::Instance()->CurLevel != level) return;
        if (!Lies(level, body) || !body->Raising()) return;
        // The claim is given up before the attempt: if CreateCorpse fails, the body stays and a
        // later cast can choose it.
        body->SetRaising(false);
        if (level->CreateCorpse(body)) body->Clear();
    };
    if (!ball) {
        raise();  // no ball to show: the body gets up at once
        return;
    }
    // The hold and the flight add up, so the body is raised 0.3 + 1.5 = 1.8 s after the launch.
    engine::DOMove(ball->transform(), body->transform()->position(), BallFlight)
        .SetDelay(BallHold)
        .OnComplete([ball, raise] {
            // Recycled outside raise(), which may return early; the ball goes back to the pool
            // either way.
            ObjectPool::Instance()->Recycle(ball);
            raise();
        });
}

}  // namespace game
