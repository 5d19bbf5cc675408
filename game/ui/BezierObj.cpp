/*
 * Moves one pooled icon by a clock that Update advances. SetTarget rewinds that clock below zero
 * by the delay, which keeps the icon hidden at the start until the clock passes zero; at maxTime
 * the object goes back to the pool.
 */
#include "game/ui/BezierObj.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/ObjectPool.h"
#include "game/core/ToolMgr.h"

namespace game {

void BezierObj::SetTarget(engine::Vector3 start, engine::Vector3 final, float delay) {
    startPos = start;
    finalPos = final;
    Reset();
    gameObject()->SetActive(true);
    // Must follow Reset, which zeroes the clock. A delay of 0.3 starts it at -0.3, so with maxTime
    // 1 the icon lands after 1.3 s.
    curTime -= delay;
    ShowIcon();
    randomOffset = engine::Random::Range(-1.0f, 1.0f);
}

void BezierObj::Reset() {
    transform()->SetPosition(startPos);
    curTime = 0;
    progress = 0;
}

void BezierObj::ShowIcon() {
    if (gameObject()->childCount() > 0) gameObject()->child(0)->SetActive(curTime > 0);
}

void BezierObj::Update() {
    curTime += engine::Time::deltaTime();
    ShowIcon();
    progress = curTime / maxTime;
    dir = finalPos - startPos;
    const engine::Vector3 bow{randomOffset, 0, 0};
    // Before its turn the icon waits at the start (a negative progress would fling it back).
    const float t = progress < 0 ? 0.0f : progress;
    // The bow shifts only the two inner control points, along x, so the curve still begins at
    // startPos and ends at finalPos.
    transform()->SetPosition(ToolMgr::Instance()->BezierPoint(
        t, startPos, startPos + dir * 0.2f + bow, startPos + dir * 0.8f + bow, finalPos));
    if (progress >= 1) ObjectPool::Instance()->Recycle(gameObject());
}

}  // namespace game
