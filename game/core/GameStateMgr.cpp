/*
 * Each switch moves the current state into the previous one before storing the new, so a repeated
 * switch leaves both equal; a value outside the enum is logged but stored too.
 */
#include "game/core/GameStateMgr.h"

#include <string>

#include "engine/core/Log.h"

namespace game {

void GameStateMgr::SwitchState(GameState state) {
    if (state == curState) engine::Log::Error("The Same State, Please Check Code");
    preState = curState;
    curState = state;
    switch (state) {
        case GameState::None:
        case GameState::Loading:
        case GameState::Main:
        case GameState::Battle:
        case GameState::GameOver:
            break;
        default:
            engine::Log::Error("Undefined:" + std::to_string(static_cast<std::int32_t>(state)));
            break;
    }
}

}  // namespace game
