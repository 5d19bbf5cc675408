#pragma once
// One flying icon: waits its turn hidden, then flies from start to final in maxTime seconds on a
// cubic curve bowed sideways by a random offset, and goes back to the pool when it lands.
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace game {

class BezierObj : public engine::Component {
public:
    engine::Vector3 startPos, finalPos;
    float curTime = 0;
    float maxTime = 1.0f;
    float progress = 0;
    float randomOffset = 0;
    engine::Vector3 dir;

    // Starts a flight `delay` seconds from now; the first child (the icon) shows once it leaves.
    void SetTarget(engine::Vector3 start, engine::Vector3 final, float delay);
    void Reset();
    void Update() override;

private:
    void ShowIcon();
};

}  // namespace game
