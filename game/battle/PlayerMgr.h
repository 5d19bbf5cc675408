#pragma once
// Kept for the player's side of the battle; it has nothing to do yet.
#include "game/core/SingletonMonoBehavior.h"

namespace game {

class PlayerMgr : public SingletonMonoBehavior<PlayerMgr> {
public:
    void Init() {}
    void Clear() {}
};

}  // namespace game
