#pragma once
// Records the current game state and the one before it; switching triggers nothing else.
#include "game/core/GameState.h"
#include "game/core/Singleton.h"

namespace game {

class GameStateMgr : public Singleton<GameStateMgr> {
public:
    void Init() {}
    void Clear() {}
    // Switching to the state already current is reported and recorded all the same.
    void SwitchState(GameState state);

    GameState PreState() const { return preState; }

    GameState curState = GameState::None;

private:
    GameState preState = GameState::None;
};

}  // namespace game
