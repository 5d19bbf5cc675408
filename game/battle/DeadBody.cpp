#include "game/battle/DeadBody.h"

#include "engine/core/Time.h"
#include "game/battle/LevelScene.h"
#include "game/core/ObjectPool.h"

namespace game {

void DeadBody::Init(LevelScene* owner) {
    level = owner;
    timer = 0;
    raising = false;
}

void DeadBody::Clear() {
    raising = false;
    level = nullptr;
    ObjectPool::Instance()->Recycle(gameObject());
}

void DeadBody::Update() {
    timer += engine::Time::deltaTime();
    if (timer > LieTime) {
        // Lain out: no longer the level's, or its list would grow by every body ever laid.
        if (level) level->RemoveDeadBody(this);
        Clear();
    }
}

}  // namespace game
