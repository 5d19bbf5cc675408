/*
 * Carries a shot from the pool along its heading and tests each frame's stretch with a ray, so
 * that a fast shot cannot pass through a thin collider between two frames. Shot arms it with a
 * start point, a heading and a damage value, and until then Update leaves it still. A hit on the
 * floor or on a corpse ends the flight through Clear, which disarms the shot before recycling it.
 */
#include "game/battle/Bullet.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/GameLayers.h"
#include "game/core/ObjectPool.h"
#include "game/zombies/CommonCorpse.h"

namespace game {

void Bullet::Init() {
    // The hit buffer is a member, made with the object: nothing to make per shot.
    timer = 0;
    hasShot = false;
}

void Bullet::Shot(engine::Vector3 target, float power) {
    const engine::Vector3 from = transform()->position();
    // A target within 0.0001 units gives no usable direction, so the shot keeps the heading it
    // had.
    if ((target - from).sqrMagnitude() > 1e-8f) transform()->LookAt(target);
    targetPos = target;
    hasShot = true;
    oriPos = from;
    timer = 0;
    attackPower = power;
}

void Bullet::Clear() {
    hasShot = false;
    ObjectPool::Instance()->Recycle(gameObject());
}

void Bullet::Update() {
    if (!hasShot) return;
    const float dt = engine::Time::deltaTime();
    timer += dt;
    if (timer > LifeTime) {
        timer = 0;
        Clear();
    }
    engine::Transform* t = transform();
    // At 60 units a second, a frame of 0.05 s moves it 3 units.
    t->SetPosition(t->position() + t->forward() * (moveSpeed * dt));
    const engine::Vector3 now = t->position();
    const engine::Vector3 step = now - oriPos;
    const float length = step.magnitude();
    // With no movement, for instance when the frame time is 0, the division below would have no
    // valid direction.
    if (length > 0) {
        // Shield auras are no obstacle: a hit on one would hide the zombie inside it.
        const int n = engine::Physics::RaycastNonAlloc(oriPos, step / length, hitInfo, length,
                                                       ~(1 << GameLayers::ShieldAura));
        if (n > 0 && hitInfo[0].collider) {
            engine::GameObject* hit = hitInfo[0].collider->gameObject();
            if (hit->CompareTag("Floor")) {
                if (engine::GameObject* fx =
                        ObjectPool::Instance()->Get("FX", "ef_Bullet_Impact", {now.x, 0.27f, now.z},
                                                    engine::Quaternion::identity())) {
                    if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play(true);
                    ObjectPool::Instance()->Recycle(fx, 5.0f);
                }
                Clear();
            } else if (hit->CompareTag("Corpse")) {
                if (auto* zombie = hit->GetComponent<CommonCorpse>()) zombie->Damage(attackPower);
                Clear();
            }
        }
    }
    // The next ray starts where this one ended, which leaves no gap between stretches.
    oriPos = now;
}

}  // namespace game
