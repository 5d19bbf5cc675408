#pragma once
// A dead zombie lying on the ground. It keeps the type it had, so a mage can raise it again,
// and goes back to the pool by itself after two minutes, leaving its level's list of bodies.
//
// Template settings: none.
#include "engine/core/Component.h"

namespace game {

class CorpseData;
class LevelScene;

class DeadBody : public engine::Component {
public:
    static constexpr float LieTime = 120.0f;

    // `level` is the level whose list holds the body (it lies under that level's object).
    void Init(LevelScene* level = nullptr);
    void SetDeathData(game::CorpseData* data) { corpseData = data; }
    game::CorpseData* CorpseData() const { return corpseData; }
    void Clear();
    // A mage's ball is on its way to raise this body: no other cast takes it. A body cleared
    // and laid down again in the meantime is a new body, and the ball finds it not waiting.
    bool Raising() const { return raising; }
    void SetRaising(bool value) { raising = value; }

    void Update() override;

private:
    game::CorpseData* corpseData = nullptr;
    LevelScene* level = nullptr;
    float timer = 0;
    bool raising = false;
};

}  // namespace game
