#pragma once
// One tile of the battle ground; GroundMgr keeps them.
#include "engine/core/Component.h"

namespace game {

class GroundGrid : public engine::Component {
public:
    void Init() {}
};

}  // namespace game
