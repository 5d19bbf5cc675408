#pragma once
// One floor of the building. Zombies that reach the entrance are counted into the highest
// unlocked floor, and every second the zombies in a floor wear its life down. A floor whose
// life is gone dies when the next zombie enters (never in between), and the floor above it
// unlocks. Everything about a floor is saved under keys that carry the game level.
//
// Template settings: none. Every child of a floor's object is one of its windows.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/MsgArgs.h"
#include "game/persistence/LocalBindBoolValue.h"
#include "game/persistence/LocalBindFloatValue.h"
#include "game/persistence/LocalBindIntValue.h"

namespace engine {
class GameObject;
}

namespace game {

class BaseBuilding;
class CommonCorpse;
class PeopleEscape;
class Window;
class RefBuilding;
class UpgradeData;

class BuildLayer : public engine::Component {
public:
    static constexpr const char* UnlockKey = "Layer_Building_{0}_LayerIndex_{1}";
    static constexpr const char* CorpseCountKey = "CorpseCount_Building_{0}_LayerIndex_{1}";
    static constexpr const char* LifeKey = "LayerLife_Building_{0}_LayerIndex_{1}";
    static constexpr const char* AliveKey = "LayerAlive_Building_{0}_LayerIndex_{1}";
    // The zombie count at which the player is asked to rate the game.
    static constexpr int RateCorpseCount = 180;

    void Init(BaseBuilding* building, const RefBuilding* refData);
    void Tick();
    void Enter();
    void Leave();

    bool CanEnterCorpse() const { return IsUnlock->Value(); }
    void EnterCorpse(int count = 1);
    void CorpseAttack();
    void DoDamage(float power);
    void Boom(float power) { DoDamage(power); }
    void CheckDeath();

    bool CanUnlockByCoin() const;
    double GetUnlockCost() const;
    bool TryUnlockByCoin();
    void Unlock();

    // The floor's height above the building's base, and the world height of its middle (where
    // the unlock button floats).
    float GetLayerLowHigh() const;
    float GetLayerMidHigh() const;
    void RefreshModel();

    void OnBuildLayerDeath(const MsgArgs& objs);
    void Laugh(CommonCorpse* corpse);
    const std::vector<Window*>& WindowList() const { return windowList; }
    const std::vector<PeopleEscape*>& EscapeList() const { return escapeList; }

    int Layer() const;
    BaseBuilding* Building() const { return building; }

    // The floor's saved record. One record per level and floor lives for the whole run, so a
    // level built again (a second copy of its template) shows the same floor, not a rebinding.
    LocalBindBoolValue* IsUnlock = nullptr;
    LocalBindIntValue* CorpseCount = nullptr;
    LocalBindFloatValue* Life = nullptr;
    LocalBindBoolValue* IsAlive = nullptr;
    const RefBuilding* RefDataLayer = nullptr;
    std::function<void(BuildLayer*)> OnUnlock;
    std::function<void(BuildLayer*)> OnDeath;

private:
    BaseBuilding* building = nullptr;
    float timer = 0;
    float addZombieTimer = 0;
    UpgradeData* additionalZombieUpgradeData = nullptr;
    engine::GameObject* goBroken = nullptr;
    std::vector<Window*> windowList;
    std::vector<PeopleEscape*> escapeList;  // floor 1 only
};

}  // namespace game
