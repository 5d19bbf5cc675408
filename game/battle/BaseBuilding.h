#pragma once
// The building of a level: a stack of floors, bottom first, that the zombies take one at a
// time. It follows the current floor, sinks by one floor over DropTime when a floor dies (by the
// top floor's height plus the attic when the last one does), crumbles as it loses life, and
// fills the life bar and the floor label above it.
//
// Template settings: none. Children by path: "Building_0{level}" (its animator and gates),
// "Crack" (the crumbling renderer), "Layers" (one child per floor, bottom first), "Escape".
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "game/core/MsgArgs.h"

namespace engine {
class Animator;
class Image;
class Material;
class Renderer;
class Text;
}  // namespace engine

namespace game {

class BuildLayer;
class CommonCorpse;
class Window;
class LevelScene;
class UpgradeData;

class BaseBuilding : public engine::Component {
public:
    static inline float DropTime = 5.0f;
    static constexpr float AtticHeight = 11.0f;

    virtual void Init(game::LevelScene* level);
    virtual void Tick();
    void Enter();
    void Leave();

    BuildLayer* GetBuildLayer(int layer) const;
    bool IsLayerUnlock(int layer) const;
    BuildLayer* GetHighestLayer() const;
    int GetCorpseCount() const;

    void RefreshSurviveState();
    void RefreshBuildProgress();
    void RefreshLife();
    void RefreshBuildHeight();
    void PlayDamage();
    void DropBuild(float animTime, engine::Vector3 pos);

    void OnBuildLayerDeath(BuildLayer* obj);
    void OnBuildLayerUnlock(BuildLayer* obj);
    void OnCorpseCapacityLevelUp(int obj);
    void OnCorpseLifeLevelUp(int obj);
    void OnUpgradeCorpse(const MsgArgs& objs);
    // Every window's defender turns to the laughing zombie.
    void Laugh(CommonCorpse* corpse);
    const std::vector<Window*>& AllWindowList() const { return allWindowList; }

    game::LevelScene* LevelScene() const { return levelScene; }
    float BuildOffset() const { return buildOffset; }
    float MaxLife() const { return maxLife; }
    BuildLayer* CurBuildLayer() const { return curBuildLayer; }
    int TotalLayers() const { return static_cast<int>(LayerList.size()); }
    float Life() const;
    float BuildProgress() const;
    bool IsAlive() const;
    engine::Vector3 OriPos() const { return oriPos; }

    std::vector<BuildLayer*> LayerList;

private:
    game::LevelScene* levelScene = nullptr;
    float buildOffset = 0;
    float maxLife = 0;
    BuildLayer* curBuildLayer = nullptr;
    engine::Renderer* mr = nullptr;
    engine::Material* mat = nullptr;
    engine::Animator* anim = nullptr;
    engine::Vector3 oriPos;
    engine::Image* imgLife = nullptr;
    engine::Text* txtFloor = nullptr;
    float timer = 0;
    float peopleTimer = 0;
    UpgradeData* corpseCapacityData = nullptr;
    UpgradeData* corpseLifeData = nullptr;
    std::vector<Window*> allWindowList;  // every window of every floor, in manning order
};

}  // namespace game
