#pragma once
// The game's coarse states. Only None and Main are ever reached in play; Loading and the state
// after it belong to scene changes, which the game does not make.
#include <cstdint>

namespace game {

enum class GameState : std::int32_t {
    None = 0,
    Loading = 1,
    Main = 2,
    Battle = 3,
    GameOver = 4,
};

}  // namespace game
