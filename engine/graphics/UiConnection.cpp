#include "engine/graphics/UiConnection.h"

#include "engine/graphics/Camera.h"
#include "engine/ui/UiCamera.h"

namespace engine {

void ConnectUiToCameras() {
    UiCameraBridge bridge;
    bridge.screenPointToRay = [](const Component* c, Vector2 p, Vector3& origin,
                                 Vector3& direction) {
        const auto* cam = dynamic_cast<const Camera*>(c);
        if (!cam) return false;
        Ray ray = cam->ScreenPointToRay({p.x, p.y, 0});
        origin = ray.origin;
        direction = ray.direction;
        return true;
    };
    bridge.worldToScreenPoint = [](const Component* c, Vector3 world, Vector2& screen) {
        const auto* cam = dynamic_cast<const Camera*>(c);
        if (!cam) return false;
        Vector3 s = cam->WorldToScreenPoint(world);
        if (!(s.z > 0)) return false;  // behind the camera: nowhere on screen
        screen = {s.x, s.y};
        return true;
    };
    bridge.mainCamera = []() -> Component* { return Camera::main(); };
    // The UI's screen is the platform's Screen already; only the cameras need connecting.
    UiCamera::SetBridge(std::move(bridge));
}

}  // namespace engine
