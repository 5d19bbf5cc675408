#pragma once
// A place for the player's entity in the scene; it does nothing yet.
#include "engine/core/Component.h"

namespace game {

class PlayerEntity : public engine::Component {};

}  // namespace game
