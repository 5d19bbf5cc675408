#pragma once
// A defender's bullet: it flies straight at 60 units a second along the way it was turned,
// testing the stretch it covered each frame, and stops at the first thing it meets: a zombie
// takes its damage, the ground gets a puff of dust. One that meets nothing goes back to the
// pool after five seconds.
//
// Template settings: none.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace game {

class Bullet : public engine::Component {
public:
    static constexpr float moveSpeed = 60.0f;
    static constexpr float LifeTime = 5.0f;

    void Init();
    void Shot(engine::Vector3 target, float power);
    void Clear();
    bool HasShot() const { return hasShot; }

    void Update() override;

private:
    bool hasShot = false;
    engine::Vector3 targetPos;
    engine::Vector3 oriPos;
    float timer = 0;
    float attackPower = 0;
    std::array<engine::RaycastHit, 20> hitInfo{};
};

}  // namespace game
