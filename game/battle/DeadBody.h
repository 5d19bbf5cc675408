#pragma once
// A dead zombie lying on the ground. It keeps the type it had, so a mage can raise it again,
// and goes back to the pool by itself after two minutes.
//
// Template settings: none.
#include "engine/core/Component.h"

namespace game {

class CorpseData;

class DeadBody : public engine::Component {
public:
    static constexpr float LieTime = 120.0f;

    void Init();
    void SetDeathData(game::CorpseData* data) { corpseData = data; }
    game::CorpseData* CorpseData() const { return corpseData; }
    void Clear();

    void Update() override;

private:
    game::CorpseData* corpseData = nullptr;
    float timer = 0;
};

}  // namespace game
