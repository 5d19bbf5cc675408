#pragma once
// The coin carrier: killed, it bursts into coins and pays its type's special value (already
// scaled by the game level). One that gets into the building pays nothing extra.
//
// Template settings: none.
#include "game/zombies/CommonCorpse.h"

namespace game {

class CoinCorpse : public CommonCorpse {
public:
    static constexpr float BlastHeight = 6.0f;
    static constexpr float BlastTime = 5.0f;

    void Death() override;
};

}  // namespace game
