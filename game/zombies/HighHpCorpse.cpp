/*
 * Multiplies the common life: a special value of 4.5 gives 5.5 times.
 */
#include "game/zombies/HighHpCorpse.h"

namespace game {

float HighHpCorpse::GetMaxHp() {
    return CommonCorpse::GetMaxHp() * (SpecialProperty() + 1.0f);
}

}  // namespace game
