#pragma once
// Keeps the tiles of the battle ground: every child of its object is one.
#include <vector>

#include "game/core/SingletonMonoBehavior.h"

namespace game {

class GroundGrid;

class GroundMgr : public SingletonMonoBehavior<GroundMgr> {
public:
    std::vector<GroundGrid*> gridList;

    // Once, at start-up: each child gets a GroundGrid if it has none.
    void Init();
    void Clear() {}
};

}  // namespace game
