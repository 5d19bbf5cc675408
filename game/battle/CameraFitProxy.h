#pragma once
// On a camera rig: moves the rig back to where it was made (message ResetCameraPosition) and
// zooms its "Main Camera" in or out by half a unit of orthographic size (message
// CameraSizeChange with one bool: true grows the view).
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "game/core/MsgArgs.h"

namespace engine {
class Camera;
}

namespace game {

class CameraFitProxy : public engine::Component {
public:
    static constexpr float CameraSizeFactor = 0.5f;

    engine::Vector3 pos;
    engine::Camera* camera = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void OnResetCameraPosition(const MsgArgs& _objs);
    void OnCameraSizeChange(const MsgArgs& _objs);
    void Reset();
};

}  // namespace game
