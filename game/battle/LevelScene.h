#pragma once
// One battle ground: the road with its spawn line, the building, the places zombies run to, and
// every zombie and dead body of the level. It decides where each new zombie goes and of which
// type, keeps the running-zombie income bonus, reacts to the death of a floor, and asks for the
// next level once the last floor has fallen.
//
// Template settings: none. Children by path: "Building", "Building/Mortar",
// "Building/TopPeoplePos", "Pos/CreatePos", "Pos/CreatePos2", "Pos/EnterPos", "Pos/AttackPos",
// "Pos/OutPeoplePos", "Fence/Parts", "buildingHP".
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "game/core/MsgArgs.h"
#include "game/persistence/LocalBindFloatValue.h"
#include "game/persistence/LocalBindIntValue.h"
#include "game/refdata/EnumCorpseType.h"

namespace engine {
class GameObject;
class NavMeshSurface;
class Transform;
}  // namespace engine

namespace game {

class BaseBuilding;
class BuildLayer;
class CommonCorpse;
class CorpseData;
class DeadBody;
class Fence;
class Mortar;
class OutPeoplePos;
class TargetPos;

class LevelScene : public engine::Component {
public:
    static constexpr float EnterChance = 0.6f;  // share of zombies sent straight to the entrance
    static constexpr float RunBonusPerCorpse = 0.02f;

    LevelScene();
    ~LevelScene() override;

    void Init(int l);
    void Enter();
    void Leave();
    void Tick();

    bool CanCreateCorpse() const;
    bool CreateCorpse(DeadBody* body = nullptr);
    TargetPos* GetTarget();
    void KillCorpse(CommonCorpse* commonCorpse);
    void ArriveCorpse(CommonCorpse* commonCorpse);
    void RefreshRunBonus();
    void CheckLevelEnd(bool wait);

    CommonCorpse* HasPeopleAttackCorpse(engine::Vector3 pos, engine::Vector3 dir) const;
    CommonCorpse* HasMortalAttackCorpse(engine::Vector3 pos, float dis) const;
    CommonCorpse* HasOutPeopleAttackCorpse() const;
    // A ground defender no zombie is after yet; roof defenders are never offered.
    OutPeoplePos* GetOutPeople() const;
    const std::vector<OutPeoplePos*>& OutPeopleList() const { return outPeopleList; }
    const std::vector<OutPeoplePos*>& TopPeopleList() const { return topPeopleList; }

    void CreateDeadBody(engine::Vector3 pos, engine::Vector3 rot, CorpseData* data);
    void RemoveDeadBody(DeadBody* body);
    void SortCorpse();
    void ClearRole();
    void RefreshMortal();

    void OnTopLayerLifeChange(float obj);
    void OnBuildLayerUnlock(const MsgArgs& objs);
    void OnLayerDeath(const MsgArgs& objs);

    int CorpseCountOnRoad() const { return static_cast<int>(allCorpseList.size()); }
    bool Entered() const { return entered; }

    // Per zombie type, how many have ever been sent out on the road ("type_<name>").
    static LocalBindIntValue* CreateCount(EnumCorpseType type);

    int Level = 0;
    BaseBuilding* Building = nullptr;
    std::unique_ptr<LocalBindFloatValue> RunBonus;

    TargetPos* EnterPos() const { return enterPos.get(); }
    const std::vector<std::unique_ptr<TargetPos>>& AttackPosList() const { return attackPosList; }
    const std::vector<CommonCorpse*>& AllCorpseList() const { return allCorpseList; }
    const std::vector<CommonCorpse*>& RunCorpseList() const { return runCorpseList; }
    const std::vector<DeadBody*>& DeadBodyList() const { return deadBodyList; }
    BuildLayer* TopLayer() const { return topLayer; }
    engine::GameObject* Hp() const { return goHp; }
    engine::GameObject* MortarObject() const { return goMortar; }
    game::Mortar* Mortar() const { return mortar; }
    const std::vector<Fence*>& FenceList() const { return fenceList; }
    engine::Transform* TopPeopleRoot() const { return topPeopleRoot; }
    engine::NavMeshSurface* Surface() const { return surface; }

    void OnDestroy() override;

private:
    void OnEnterPosArrive(TargetPos* pos);
    void ForgetCorpses();

    engine::Transform* tranCreatePos = nullptr;
    engine::Transform* tranCreatePos2 = nullptr;
    std::unique_ptr<TargetPos> enterPos;
    std::vector<std::unique_ptr<TargetPos>> attackPosList;
    std::vector<CommonCorpse*> allCorpseList;
    std::vector<CommonCorpse*> runCorpseList;
    std::vector<DeadBody*> deadBodyList;
    engine::GameObject* goHp = nullptr;
    engine::GameObject* goMortar = nullptr;
    engine::Transform* topPeopleRoot = nullptr;
    BuildLayer* topLayer = nullptr;
    engine::NavMeshSurface* surface = nullptr;
    bool entered = false;
    std::vector<OutPeoplePos*> outPeopleList;
    std::vector<OutPeoplePos*> topPeopleList;
    game::Mortar* mortar = nullptr;
    std::vector<Fence*> fenceList;
};

}  // namespace game
