/*
 * Adds a blast to the common zombie's arrival and multiplies its life. ArriveTarget hurts the
 * floor, ends or admits the zombie, then plays the burst and counts it.
 */
#include "game/zombies/BoomCorpse.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/platform/Haptics.h"
#include "game/battle/BaseBuilding.h"
#include "game/battle/BuildLayer.h"
#include "game/battle/LevelScene.h"
#include "game/battle/TargetPos.h"
#include "game/core/ObjectPool.h"
#include "game/zombies/CorpseStats.h"

namespace game {

void BoomCorpse::ArriveTarget() {
    BaseBuilding* building = scene ? scene->Building : nullptr;
    // Has to come before the zombie is let go: the entrance branch runs Clear, which drops Data,
    // and SpecialProperty would then give 0.
    if (BuildLayer* floor = building ? building->CurBuildLayer() : nullptr)
        floor->Boom(SpecialProperty());
    // Kept for the burst, because the object may already be back in the pool when the effect is
    // placed.
    const engine::Vector3 at = transform()->position();
    if (target && !target->IsEnterPos())
        Death();
    else
        CommonCorpse::ArriveTarget();
    if (engine::GameObject* fx = ObjectPool::Instance()->Get(
            "FX", "ef_dynamiteBurst", {at.x, BurstHeight, at.z}, engine::Quaternion::identity())) {
        if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play(true);
        ObjectPool::Instance()->Recycle(fx, BurstTime);
    }
    engine::Haptics::Play(engine::HapticType::MediumImpact);
    ++CorpseStats::Instance().Blasts;
}

float BoomCorpse::GetMaxHp() {
    return CommonCorpse::GetMaxHp() * SpecialLifeFactor;
}

}  // namespace game
