/*
 * Gives the zombie an aura object from the pool: the first Init attaches it, later ones set it up
 * afresh, SetRun lights it and Death darkens it.
 */
#include "game/zombies/ShieldCorpse.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/ObjectPool.h"
#include "game/core/Util.h"
#include "game/zombies/ShieldCorpseCollider.h"

namespace game {

void ShieldCorpse::Init(CorpseData* data) {
    CommonCorpse::Init(data);
    // If the pool has nothing to give, the pointer stays null, the zombie goes without an aura,
    // and the next Init tries again.
    if (!corpseCollider) {
        if (engine::GameObject* go =
                ObjectPool::Instance()->Get("", "ShieldCorpseCollider", transform(), true)) {
            go->transform()->SetLocalPosition(engine::Vector3::zero());
            go->transform()->SetLocalScale({AuraScale, AuraScale, AuraScale});
            corpseCollider = Util::AddMissingComponent<ShieldCorpseCollider>(go);
        }
    }
    if (corpseCollider) corpseCollider->Init(this);
}

void ShieldCorpse::SetRun(TargetPos* pos) {
    CommonCorpse::SetRun(pos);
    if (corpseCollider) corpseCollider->ShowEffect(true);
}

void ShieldCorpse::Death() {
    CommonCorpse::Death();
    if (corpseCollider) corpseCollider->ShowEffect(false);
}

float ShieldCorpse::GetMaxHp() {
    return CommonCorpse::GetMaxHp() * SpecialLifeFactor;
}

}  // namespace game
