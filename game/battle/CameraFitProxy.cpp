/*
 * Remembers a rig's starting position and answers two messages, one that restores it and one that
 * changes the child camera's orthographic size. Awake must run first, since it stores the
 * position, finds the camera and registers both handlers; OnDestroy takes the same two off again.
 */
#include "game/battle/CameraFitProxy.h"

#include <any>

#include "engine/core/Handler.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "game/core/Send.h"
#include "game/core/Util.h"

namespace game {

void CameraFitProxy::Awake() {
    pos = transform()->position();
    camera = Util::GetChildControl<engine::Camera>(this, "Main Camera");
    Send::RegisterMsg(SendType::ResetCameraPosition,
                      engine::MakeHandler(this, &CameraFitProxy::OnResetCameraPosition));
    Send::RegisterMsg(SendType::CameraSizeChange,
                      engine::MakeHandler(this, &CameraFitProxy::OnCameraSizeChange));
}

void CameraFitProxy::OnDestroy() {
    Send::UnregisterMsg(SendType::ResetCameraPosition,
                        engine::MakeHandler(this, &CameraFitProxy::OnResetCameraPosition));
    Send::UnregisterMsg(SendType::CameraSizeChange,
                        engine::MakeHandler(this, &CameraFitProxy::OnCameraSizeChange));
}

void CameraFitProxy::OnResetCameraPosition(const MsgArgs&) {
    Reset();
}

void CameraFitProxy::OnCameraSizeChange(const MsgArgs& _objs) {
    // The pointer form of any_cast yields null on a wrong type instead of throwing, so a bad
    // message ends in a warning.
    const bool* grow = std::any_cast<bool>(&_objs[0]);
    if (!grow) {
        engine::Log::Warning("CameraSizeChange expects one bool (true grows the view); ignored");
        return;
    }
    // A rig that is switched off ignores zoom messages and does not catch up later.
    if (!gameObject()->activeInHierarchy() || !camera) return;
    camera->orthographicSize += *grow ? CameraSizeFactor : -CameraSizeFactor;
}

void CameraFitProxy::Reset() {
    transform()->SetPosition(pos);
}

}  // namespace game
