#pragma once
// The bomber: 2.5 common lives; where it reaches the building it blows up, taking its type's
// special value off the floor on screen. At a standing place by the wall it dies there; at the
// entrance it still goes in like any zombie.
//
// Template settings: none.
#include "game/zombies/CommonCorpse.h"

namespace game {

class BoomCorpse : public CommonCorpse {
public:
    static constexpr float BurstHeight = 1.0f;
    static constexpr float BurstTime = 1.2f;

    void ArriveTarget() override;
    float GetMaxHp() override;
};

}  // namespace game
