#pragma once
// One part of the fence in front of the building. The parts burst one after another, in their
// order under "Fence/Parts", as the whole building loses life: part i of n goes once the building
// has lost (i + 1) / n of it, so the last goes only with the building's last life. A broken part
// shows one of its broken-look pieces (and burns, if its template says so), and stays broken
// for good: it is saved per level and part.
//
// Template settings: "useFire" (bool, a broken part burns), "damageIndex" (int, which of the
// "Damages" children shows when broken). Children by path: "Damages", "ef_FireSmall",
// "fence_1Shadow"; the object's own Renderer is the standing part.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Renderer;
}  // namespace engine

namespace game {

class LevelScene;
class LocalBindBoolValue;

class Fence : public engine::Component {
public:
    static constexpr const char* AliveKey = "Fence_level{0}_index_{1}";
    static constexpr float CheckInterval = 1.0f;

    void Init(int index, int count, game::LevelScene* b);
    void Tick();
    void SetProgress();
    void OnLifeChange(bool obj);

    int Index() const { return index; }
    game::LevelScene* LevelScene() const { return levelScene; }

    bool UseFire = false;
    int DamageIndex = 0;
    LocalBindBoolValue* IsAlive = nullptr;

    void Load(const engine::Settings& s) override;
    void Save(nlohmann::json& out) const override;
    void OnDestroy() override;

private:
    int index = 0;
    game::LevelScene* levelScene = nullptr;
    float timer = 0;
    int fenceCount = 0;
    std::vector<engine::GameObject*> damageList;
    engine::GameObject* goFire = nullptr;
    engine::Renderer* mr = nullptr;
    engine::GameObject* goShadow = nullptr;
};

}  // namespace game
