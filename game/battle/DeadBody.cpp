/*
 * Adds up frame time from Init and recycles the object through Clear once the total passes
 * LieTime.
 */
#include "game/battle/DeadBody.h"

#include "engine/core/Time.h"
#include "game/core/ObjectPool.h"

namespace game {

void DeadBody::Init() {
    timer = 0;
    raising = false;
}

void DeadBody::Clear() {
    raising = false;
    ObjectPool::Instance()->Recycle(gameObject());
}

void DeadBody::Update() {
    timer += engine::Time::deltaTime();
    if (timer > LieTime) Clear();
}

}  // namespace game
