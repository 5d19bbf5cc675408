#include "game/zombies/SpeedCorpse.h"

namespace game {

void SpeedCorpse::Init(CorpseData* data) {
    CommonCorpse::Init(data);
    moveSpeed = (SpecialProperty() + 1.0f) * BaseMoveSpeed;  // the agent takes it after the climb
}

float SpeedCorpse::GetMaxHp() {
    return CommonCorpse::GetMaxHp() * SpecialLifeFactor;
}

}  // namespace game
