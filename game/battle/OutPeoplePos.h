#pragma once
// A defender's place outside the building: on the ground in front of it, or on its roof. The
// place remembers (saved, per level) whether its defender still lives: a ground defender dies
// when a zombie reaches it, the roof's when the building falls, and neither comes back.
//
// Template settings: none.
#include <memory>

#include "engine/core/Component.h"
#include "game/battle/PeopleTypes.h"
#include "game/persistence/LocalBindBoolValue.h"

namespace game {

class LevelScene;
class People;

class OutPeoplePos : public engine::Component {
public:
    static constexpr const char* AliveKey = "outPeople_level{0}_index{1}_Pos{2}";
    static constexpr float ClearDelay = 1.8f;

    void Init(LevelScene* scene, int index, EnumStandPos pos);
    void Enter();
    void Leave() {}
    void AddPeople();
    void KillPeople();
    void ClearPeople();
    void SetAttack(bool attack) { toAttack = attack; }
    void SetPowerFactor(float factor);
    ~OutPeoplePos() override;

    int Index = 0;
    LocalBindBoolValue* IsAlive = nullptr;
    bool ToAttack() const { return toAttack; }
    EnumStandPos StandPos() const { return standPos; }
    LevelScene* Scene() const { return levelScene; }
    People* Defender() const { return people; }

private:
    LevelScene* levelScene = nullptr;
    People* people = nullptr;
    bool toAttack = false;
    EnumStandPos standPos = EnumStandPos::Out;
};

}  // namespace game
