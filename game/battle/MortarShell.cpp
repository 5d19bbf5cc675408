/*
 * Flies a pooled shell along a curve and hurts the zombies around its landing point. Init comes
 * before the first Shot, which fixes the target, the high point and the flight time; Update then
 * moves the shell until that time is up and calls Boom, which deals the damage and recycles the
 * object. Since the same shell flies again, a flight number tells a delayed call whether it is out
 * of date.
 */
#include "game/battle/MortarShell.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Haptics.h"
#include "game/core/DelayedCalls.h"
#include "game/core/ObjectPool.h"
#include "game/ui/BezierMath.h"
#include "game/zombies/CommonCorpse.h"

namespace game {

using engine::Vector3;

void MortarShell::Init() {
    // The tail is looked up only once because Boom moves it out from under the shell, where these
    // paths would no longer find it.
    if (hasInit) return;
    hasInit = true;
    tranTrailRoot = transform()->Find("Tail");
    tranTrail = transform()->Find("Tail/ef_mortarShellTail");
}

void MortarShell::Shot(CommonCorpse* c, float power) {
    const Vector3 r = engine::Random::insideUnitSphere();
    const Vector3 n = c ? c->GetNextPos(AimAhead) : transform()->position();
    targetPos = Vector3(n.x + Scatter * r.x, n.y, n.z + Scatter * r.z);
    const Vector3 p = transform()->position();
    hasShot = true;
    oriPos = pre = p;
    attackPower = power;
    timer = 0;
    // The high point leans towards the target: 0.4 of the sum, not the middle.
    hightestPos = Vector3(0.4f * (p.x + targetPos.x), p.y + flyHeight, 0.4f * (p.z + targetPos.z));
    // The time is the length of the two straight legs over the speed: legs of 10 and 20 at speed
    // 15 take 2 seconds. The curve is shorter than the legs, so the shell averages slightly less
    // than moveSpeed.
    flyTime = (p - hightestPos).magnitude() / moveSpeed +
              (hightestPos - targetPos).magnitude() / moveSpeed;
    ++flight;
    if (tranTrail) {
        if (tranTrailRoot) tranTrail->SetParent(tranTrailRoot, false);
        tranTrail->SetLocalPosition(Vector3::zero());
        tranTrail->SetLocalRotation(engine::Quaternion::identity());
        tranTrail->gameObject()->SetActive(true);
    }
}

void MortarShell::Update() {
    if (!hasShot) return;
    timer += engine::Time::deltaTime();
    engine::Transform* t = transform();
    const Vector3 now = BezierMath::Bezier_2(oriPos, hightestPos, targetPos, timer / flyTime);
    t->SetPosition(now);
    const Vector3 ahead = now - pre;
    if (ahead.sqrMagnitude() > 1e-8f) t->LookAt(now + ahead);
    if (timer > flyTime) {
        timer = 0;
        Boom();
    }
}

float MortarShell::BlastDamage(float power, float distance) {
    // The share falls evenly from 1 at the centre to 0.6 at boomRadius and stays there beyond.
    // Half the radius gives 0.8, so 80 of a power of 100, unless MinShare sets a higher floor.
    const float share = 1.0f - 0.4f * engine::Mathf::Clamp01(distance / boomRadius);
    return engine::Mathf::Clamp(power * share, MinShare * power, power);
}

MortarShell::~MortarShell() {
    // The delayed call in Boom reads this object's flight number, so it must not outlive the
    // shell.
    DelayedCalls::Cancel(this);
}

void MortarShell::Boom() {
    const Vector3 at = transform()->position();
    if (tranTrail) {
        // The tail is detached in place so that it stays visible after the shell is recycled. If
        // Shot has taken it back by the time the call fires, the numbers differ and it is left on.
        tranTrail->SetParent(transform()->parent(), true);
        engine::GameObject* trail = tranTrail->gameObject();
        DelayedCalls::After(TrailTime, this, [this, mine = flight, trail] {
            if (flight == mine) trail->SetActive(false);
        });
    }

    // The sphere is centred at height zero whatever the shell's height, and the distance below is
    // measured from the same point.
    const int n = engine::Physics::OverlapSphereNonAlloc(Vector3(at.x, 0, at.z), boomRadius, hits);
    for (int i = 0; i < n; ++i) {
        if (!hits[i]) continue;
        CommonCorpse* zombie = hits[i]->gameObject()->GetComponent<CommonCorpse>();
        if (!zombie) continue;
        // A zombie with more than one collider in reach is still hit once.
        bool seen = false;
        for (int k = 0; k < i && !seen; ++k)
            seen = hits[k] && hits[k]->gameObject() == hits[i]->gameObject();
        if (seen) continue;
        const Vector3 z = zombie->transform()->position();
        const Vector3 v(z.x - at.x, z.y, z.z - at.z);
        zombie->Damage(BlastDamage(attackPower, v.magnitude()), at);
    }

    if (engine::GameObject* fx =
            ObjectPool::Instance()->Get("FX", "ef_explosionMortar", Vector3(at.x, 0.1f, at.z),
                                        engine::Quaternion::identity())) {
        if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play(true);
        ObjectPool::Instance()->Recycle(fx, 5.0f);
    }
    engine::Haptics::Play(engine::HapticType::LightImpact);
    Clear();
}

void MortarShell::Clear() {
    hasShot = false;
    ObjectPool::Instance()->Recycle(gameObject());
}

}  // namespace game
