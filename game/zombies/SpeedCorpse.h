#pragma once
// The quick one: 2.5 common lives, and it runs (S + 1) times as fast as a common zombie, S
// being its type's special value.
//
// Template settings: none.
#include "game/zombies/CommonCorpse.h"

namespace game {

class SpeedCorpse : public CommonCorpse {
public:
    void Init(CorpseData* data) override;
    float GetMaxHp() override;
    float MoveSpeed() const { return moveSpeed; }
};

}  // namespace game
