/*
 * Supplies the game's version as a string literal, valid for the whole run.
 */
#include "game/GameInfo.h"

namespace game {
const char* GameVersion() {
    return "0.1.0";
}
}  // namespace game
