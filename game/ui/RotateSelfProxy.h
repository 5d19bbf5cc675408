#pragma once
// Spins its object about its own axes at a steady speed (a glow behind a reward, a loading mark).
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace game {

class RotateSelfProxy : public engine::Component {
public:
    int Speed = 80;                    // degrees per second
    engine::Vector3 Direct{0, 0, -1};  // the axis

    void Update() override;
    // Settings: "Speed" (degrees per second), "Direct" ([x, y, z]).
    void Load(const engine::Settings& s) override;
    void Save(nlohmann::json& out) const override;
};

}  // namespace game
