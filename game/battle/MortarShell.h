#pragma once
// A mortar shell: it flies a curve from the mortar over a high point to where its zombie will be
// two seconds later (give or take a few units), and bursts there, hurting every zombie within
// the blast, fully at the centre and down to 60 % at the rim. Its smoke trail stays hanging in
// the air for a few seconds after the burst.
//
// Template settings: none. Children by path: "Tail", "Tail/ef_mortarShellTail" (the trail).
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

class CommonCorpse;

class MortarShell : public engine::Component {
public:
    static constexpr float moveSpeed = 18.0f;
    static constexpr float flyHeight = 10.0f;
    static constexpr float boomRadius = 3.8f;
    static constexpr float Scatter = 4.5f;    // how far from the aimed point it may land
    static constexpr float AimAhead = 2.0f;   // seconds of walking the aim leads the zombie by
    static constexpr float MinShare = 0.6f;   // of the power, at the rim of the blast
    static constexpr float TrailTime = 5.0f;  // seconds the trail lingers after the burst
    static constexpr int HitCapacity = 40;

    void Init();
    void Shot(CommonCorpse* c, float power);
    void Boom();
    void Clear();

    // The blast's damage to a zombie `distance` from its centre.
    static float BlastDamage(float power, float distance);

    bool HasShot() const { return hasShot; }
    engine::Vector3 TargetPos() const { return targetPos; }
    engine::Vector3 HightestPos() const { return hightestPos; }
    float FlyTime() const { return flyTime; }
    float AttackPower() const { return attackPower; }
    engine::Transform* Trail() const { return tranTrail; }

    void Update() override;
    ~MortarShell() override;

private:
    bool hasInit = false;
    bool hasShot = false;
    engine::Vector3 targetPos;
    engine::Vector3 oriPos;
    engine::Vector3 hightestPos;
    engine::Vector3 pre;
    float timer = 0;
    float flyTime = 0;
    float attackPower = 0;
    std::array<engine::Collider*, HitCapacity> hits{};
    engine::Transform* tranTrailRoot = nullptr;
    engine::Transform* tranTrail = nullptr;
    // Counts flights; the delayed call that hides a lingering trail holds the flight it belongs
    // to, so it does not hide the trail of a later flight, and the destructor drops it, so it
    // does not outlive the shell.
    unsigned flight = 0;
};

}  // namespace game
