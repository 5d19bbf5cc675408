#pragma once
// Owns the one level on screen: builds it at start-up from the saved game level, ticks it, and
// slides the next level in when the game level rises. It also keeps the economy told what the
// level on screen holds (its level, whether its building stands, the zombies inside, the run
// bonus), which is all the income needs of the battle.
//
// Template settings: none.
#include "engine/core/Component.h"
#include "game/core/MsgArgs.h"
#include "game/core/SingletonMonoBehavior.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class LevelScene;

class SceneMgr : public SingletonMonoBehavior<SceneMgr> {
public:
    static constexpr int BuildCount = 4;
    static constexpr float SlideDistance = 175.0f;
    static constexpr float SlideTime = 1.0f;

    void Init();
    void Tick();
    void OnLevelChange(int obj);
    static int GetCircleLevel(int level);
    void PlayUnlockFloor();

    LevelScene* CurLevel = nullptr;
    engine::ParticleSystem* psUnlockFloor = nullptr;

    void OnDestroy() override;

private:
    LevelScene* TakeLevel(int level);
    // What the income reads of the level on screen, sent to GameMgr whenever it may change.
    void Report();
    void OnSceneChange(const MsgArgs& objs);
    void RegisterReports(bool on);
};

}  // namespace game
