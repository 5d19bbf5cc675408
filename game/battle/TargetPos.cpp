/*
 * Links a position to the zombie that arrives there and passes its arrival and death on to
 * callbacks.
 */
#include "game/battle/TargetPos.h"

#include "engine/core/Transform.h"
#include "game/battle/LevelScene.h"
#include "game/battle/SceneMgr.h"

namespace game {

TargetPos::TargetPos(engine::Transform* tran, bool isEnter) : tran(tran), isEnter(isEnter) {}

engine::Vector3 TargetPos::TargetTran() const {
    return tran ? tran->position() : engine::Vector3();
}

void TargetPos::CorpseArrive(game::CommonCorpse* cor) {
    if (LevelScene* level = SceneMgr::Instance()->CurLevel) level->ArriveCorpse(cor);
    CommonCorpse = cor;
    if (OnArrive) OnArrive(this);
}

void TargetPos::CorpseDeath() {
    // The callback runs while CommonCorpse is still set, so it can read which zombie died before
    // the place is freed.
    if (OnDeath) OnDeath(this);
    CommonCorpse = nullptr;
    IsUsed = false;
}

}  // namespace game
