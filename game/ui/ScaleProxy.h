#pragma once
// Breathes: the object's scale grows to maxScale and shrinks to minScale and back, for ever.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace game {

class ScaleProxy : public engine::Component {
public:
    float maxScale = 1, minScale = 1, speed = 1;
    float timer = 0;      // the scale now
    bool isScale = true;  // growing
    engine::Vector3 local;

    void Awake() override;
    void Update() override;
    // Settings: "maxScale", "minScale", "speed" (scale per second).
    void Load(const engine::Settings& s) override;
    void Save(nlohmann::json& out) const override;
};

}  // namespace game
