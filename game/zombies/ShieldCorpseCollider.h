#pragma once
// A shield zombie's aura: a trigger around it that hands the zombies walking in the owner's
// defence and takes it back as they walk out. It knows its owner once the owner has set it up;
// before that it ignores everything, as it ignores whatever is not a zombie.
//
// Template settings: none. A trigger collider on the object (on the "ShieldAura" layer, which
// meets only zombies) and the child effect "ef_ShieldGreen".
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

class CommonCorpse;
class ShieldCorpse;

class ShieldCorpseCollider : public engine::Component {
public:
    ShieldCorpseCollider();

    // Owned by `owner` from now on: collider on, nobody inside yet, the effect hidden.
    void Init(ShieldCorpse* owner);
    void ShowEffect(bool show);

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    ShieldCorpse* Corpse() const { return corpse; }
    engine::Collider* TriggerCollider() const { return collider; }
    const std::vector<CommonCorpse*>& ProtectList() const { return protectList; }
    engine::GameObject* Effect() const { return goPs; }

private:
    CommonCorpse* Protected(engine::Collider* other) const;

    ShieldCorpse* corpse = nullptr;
    engine::Collider* collider = nullptr;
    std::vector<CommonCorpse*> protectList;
    engine::GameObject* goPs = nullptr;
};

}  // namespace game
