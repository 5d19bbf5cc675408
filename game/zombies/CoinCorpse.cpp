/*
 * Pays out on death, after the common death has run. If the pool gives no effect, only the burst
 * is missing; the drop is still counted and the money still added.
 */
#include "game/zombies/CoinCorpse.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "game/core/ObjectPool.h"
#include "game/economy/GameMgr.h"
#include "game/zombies/CorpseStats.h"

namespace game {

void CoinCorpse::Death() {
    const float payout = SpecialProperty();  // Death lets the level go, not the type
    CommonCorpse::Death();
    // Still the place of death: the common Death puts off Clear for two seconds, so the object is
    // not in the pool yet.
    const engine::Vector3 at = transform()->position();
    if (engine::GameObject* fx = ObjectPool::Instance()->Get(
            "FX", "ef_CoinBlast", {at.x, BlastHeight, at.z}, engine::Quaternion::identity())) {
        if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play(true);
        ObjectPool::Instance()->Recycle(fx, BlastTime);
    }
    ++CorpseStats::Instance().CoinDrops;
    GameMgr* gm = GameMgr::Instance();
    gm->Coin->SetValue(GameMgr::FiniteSum(gm->Coin->Value(), static_cast<double>(payout)));
}

}  // namespace game
