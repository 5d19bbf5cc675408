#pragma once
// The shield bearer: 2.5 common lives and an aura around it, carried as a child object, in
// which every zombie (itself included) has its type's special value as defence. The aura shows
// while the zombie runs, goes dark when it dies, and keeps working on the body until the object
// goes back to the pool two seconds later.
//
// Template settings: none (the aura comes from the pool's "ShieldCorpseCollider" template).
#include "game/zombies/CommonCorpse.h"

namespace game {

class ShieldCorpseCollider;

class ShieldCorpse : public CommonCorpse {
public:
    static constexpr float AuraScale = 11.5f;

    void Init(CorpseData* data) override;
    void SetRun(TargetPos* pos) override;
    void Death() override;
    float GetMaxHp() override;

    ShieldCorpseCollider* CorpseCollider() const { return corpseCollider; }

private:
    ShieldCorpseCollider* corpseCollider = nullptr;  // made once, kept across reuses
};

}  // namespace game
