#pragma once
// Marks the mounted machine gun on a defender's template; it does nothing itself.
//
// Template settings: none.
#include "engine/core/Component.h"

namespace game {

class MiniGun : public engine::Component {};

}  // namespace game
