#pragma once
// The mortar on the building's roof. From the second floor on (the level shows it only then) it
// lobs a shell every ten seconds at the first zombie on the road that is more than 15 units
// away, and falls silent for good once the building has fallen.
//
// Template settings: none. Children by path: "ShotPos" (where shells start).
#include "engine/core/Component.h"
#include "game/core/MsgArgs.h"

namespace engine {
class Transform;
}

namespace game {

class BaseBuilding;

enum class EnumMortarState { Idle = 0, Attack = 1, Death = 2 };

class Mortar : public engine::Component {
public:
    static constexpr float attackInter = 10.0f;
    static constexpr float AttackDistance = 15.0f;

    void Init(BaseBuilding* b);
    void Enter();
    void Leave() {}
    void Attack();
    float GetPower() const;
    void OnBuildLayerDeath(const MsgArgs& objs);
    void Death();
    void ChangeState(EnumMortarState toState);
    void StopAttack(bool stop) { stopAttack = stop; }
    bool IsStopAttack() const { return stopAttack; }

    EnumMortarState State() const { return state; }
    BaseBuilding* Building() const { return building; }
    engine::Transform* ShotPos() const { return tranShot; }
    float AttackTimer() const { return attackTimer; }

    void Update() override;

private:
    BaseBuilding* building = nullptr;
    bool stopAttack = false;
    float attackTimer = 100.0f;  // the first attempt comes on the first frame in Attack
    engine::Transform* tranShot = nullptr;
    EnumMortarState state = EnumMortarState::Idle;
};

}  // namespace game
