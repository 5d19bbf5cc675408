#pragma once
// A place at the building a zombie runs to: the entrance, which any number of zombies may take,
// or one standing place beside the walls, taken by one zombie from the moment it is sent until
// it dies. The level scene owns these and hooks its entrance handler to OnArrive.
#include <functional>

#include "engine/core/Vector3.h"

namespace engine {
class Transform;
}

namespace game {

class CommonCorpse;

class TargetPos {
public:
    TargetPos(engine::Transform* tran, bool isEnter);

    // Where the zombie runs to, in world space (the point's position as it stands now).
    engine::Vector3 TargetTran() const;
    engine::Transform* Tran() const { return tran; }
    bool IsEnterPos() const { return isEnter; }
    bool IsArrivePos() const { return CommonCorpse != nullptr; }

    void Use() { IsUsed = true; }
    // The zombie has reached the place: it stops counting as running, then OnArrive runs.
    void CorpseArrive(game::CommonCorpse* cor);
    // The zombie has died or gone into the building: the place is free again.
    void CorpseDeath();

    bool IsUsed = false;
    game::CommonCorpse* CommonCorpse = nullptr;
    std::function<void(TargetPos*)> OnArrive;
    std::function<void(TargetPos*)> OnDeath;

private:
    engine::Transform* tran;
    bool isEnter;
};

}  // namespace game
