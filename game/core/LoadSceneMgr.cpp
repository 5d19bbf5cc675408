/*
 * Changes the scene either at once or across frames, and moves the game state along with it:
 * LoadScene sets Loading first, and whichever path it picks sets the requested state once its load
 * is through.
 */
#include "game/core/LoadSceneMgr.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/World.h"
#include "game/core/CoDelegator.h"
#include "game/core/GameStateMgr.h"
#include "game/core/Send.h"

namespace game {
namespace {

class LoadSceneRoutine : public engine::Routine {
public:
    LoadSceneRoutine(std::string sceneName, GameState nextState)
        : Routine("LoadSceneAsyn"), sceneName_(std::move(sceneName)), nextState_(nextState) {}

    engine::Yield Step() override {
        // Started on the first step only; later steps poll the same operation instead of beginning
        // another load each frame.
        if (!op_) op_ = engine::SceneManager::LoadSceneAsync(sceneName_);
        if (op_->progress() < 1.0f) {
            // Sent only below 1, so a load seen at 0.4 and then at 1 reports 0.4 and ends with the
            // state switch.
            Send::SendMsg(SendType::LoadingProgress, op_->progress());
            return engine::Yield::NextFrame();
        }
        GameStateMgr::Instance()->SwitchState(nextState_);
        return engine::Yield::Done();
    }

private:
    // An own copy, because the routine outlives the call that passed the name by reference.
    std::string sceneName_;
    GameState nextState_;
    std::shared_ptr<engine::AsyncOperation> op_;
};

}  // namespace

void LoadSceneMgr::LoadScene(const std::string& sceneName, GameState nextState, bool syn) {
    GameStateMgr::Instance()->SwitchState(GameState::Loading);
    if (syn)
        LoadSceneSyn(sceneName, nextState);
    else
        CoDelegator::Coroutine(LoadSceneAsyn(sceneName, nextState));
}

void LoadSceneMgr::LoadSceneSyn(const std::string& sceneName, GameState nextState) {
    engine::SceneManager::LoadScene(sceneName);
    GameStateMgr::Instance()->SwitchState(nextState);
}

std::unique_ptr<engine::Routine> LoadSceneMgr::LoadSceneAsyn(const std::string& sceneName,
                                                             GameState nextState) {
    return std::make_unique<LoadSceneRoutine>(sceneName, nextState);
}

}  // namespace game
