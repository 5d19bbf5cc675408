#pragma once
// A frightened person running from the ground floor along a walk way with a zombie at their
// heels, shown while floor 1 is crowded and still early in its damage. The route's template
// moves the pair; this only shows and hides them.
//
// Template settings: none. Children by path: "walkWay/CorpsePos", "walkWay/PeoplePos".
#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace game {

class BuildLayer;
class CommonCorpse;
class People;

class PeopleEscape : public engine::Component {
public:
    // Zombies floor 1 must hold before anyone runs.
    static constexpr int CrowdCount = 10;

    void Init(BuildLayer* layer, int index, int count);
    void Enter();
    void Leave();
    void OnLifeChange(float life);
    void AddRole();
    void Clear();

    int Index() const { return index; }
    bool Shown() const { return commonCorpse || people; }

private:
    engine::Transform* tranCorpsePos = nullptr;
    engine::Transform* tranPeoplePos = nullptr;
    CommonCorpse* commonCorpse = nullptr;
    People* people = nullptr;
    BuildLayer* buildLayer = nullptr;
    int index = 0;
    int escapeCount = 1;
};

}  // namespace game
