#pragma once
// The giant: (S + 1) common lives, S being its type's special value.
//
// Template settings: none.
#include "game/zombies/CommonCorpse.h"

namespace game {

class HighHpCorpse : public CommonCorpse {
public:
    float GetMaxHp() override;
};

}  // namespace game
