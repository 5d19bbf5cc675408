#pragma once
// Changes the engine scene with the game state set to Loading meanwhile, at once or across
// frames with a LoadingProgress message per frame. Kept for completeness: the game itself never
// changes scenes.
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "game/core/GameState.h"
#include "game/core/Singleton.h"

namespace game {

class LoadSceneMgr : public Singleton<LoadSceneMgr> {
public:
    void Init() {}
    void Clear() {}

    void LoadScene(const std::string& sceneName, GameState nextState, bool syn = false);
    void LoadSceneSyn(const std::string& sceneName, GameState nextState);
    // Sends LoadingProgress (float, 0..1) once per frame while the load is below 1, then
    // switches to nextState and ends.
    std::unique_ptr<engine::Routine> LoadSceneAsyn(const std::string& sceneName,
                                                   GameState nextState);
};

}  // namespace game
