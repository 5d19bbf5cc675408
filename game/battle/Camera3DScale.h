#pragma once
// Fits a 3D camera laid out for one screen shape to the device's: the view angle (or the
// orthographic size) follows the change of width / height, and for a perspective camera the rig
// above it is raised or lowered with it. Runs once, when its object starts.
//
//   {"type": "Camera3DScale", "designWidth": 1080, "designHeight": 1920,
//    "initFieldOfView": 60, "heightFactor": 0}
#include "engine/core/Component.h"

namespace engine {
class Camera;
}

namespace game {

class Camera3DScale : public engine::Component {
public:
    bool isOrthographic = false;
    float designWidth = 1080;
    float designHeight = 1920;
    float initFieldOfView = 60;
    float initOrthographicSize = 5;
    float heightFactor = 0;
    // The camera to fit; the object's own when not set.
    engine::Camera* myCamera = nullptr;
    float initAspectRatio = 0;
    float infactAspectRatio = 0;

    // The rig's height on an iPad, whatever the shape of its screen.
    static constexpr float kIpadHeight = 12.7f;

    void Start() override;
    void Load(const engine::Settings& s) override;
    void Save(nlohmann::json& out) const override;
};

}  // namespace game
