#pragma once
// Keeps its object facing forward whatever its parents turn: the world rotation is reset at
// creation and whenever Adjust() is called.
#include "engine/core/Component.h"

namespace game {

class PositionProxy : public engine::Component {
public:
    void Adjust();
    void Awake() override { Adjust(); }
};

}  // namespace game
