#pragma once
// A place for the player's figure in the scene; it does nothing yet.
#include "engine/core/Component.h"

namespace game {

class Player : public engine::Component {};

}  // namespace game
