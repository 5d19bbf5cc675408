#pragma once
// How the UI sees through a camera: world-space canvases are hit by a ray from their event
// camera, and a control's centre is found on screen through the same camera. engine/compose
// connects the graphics module's Camera; a test may put in a camera of its own. Cameras are passed
// as the component they are, so hit testing needs nothing of the camera's class.
#include <functional>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class Component;

struct UiCameraBridge {
    // The ray from the camera through a screen point (pixels, origin at the bottom left, y up).
    std::function<bool(const Component* camera, Vector2 screenPoint, Vector3& origin,
                       Vector3& direction)>
        screenPointToRay;
    // Where a world point lands on the screen; false when it is behind the camera.
    std::function<bool(const Component* camera, Vector3 worldPoint, Vector2& screenPoint)>
        worldToScreenPoint;
    // The camera used by a world-space canvas that names none.
    std::function<Component*()> mainCamera;
};

class UiCamera {
public:
    // The wiring is code, not run state: it survives a runtime reset. Returns the previous one,
    // so a test can put it back.
    static UiCameraBridge SetBridge(UiCameraBridge bridge);
    static const UiCameraBridge& bridge();

    static bool ScreenPointToRay(const Component* camera, Vector2 screenPoint, Vector3& origin,
                                 Vector3& direction);
    static bool WorldToScreenPoint(const Component* camera, Vector3 worldPoint,
                                   Vector2& screenPoint);
    static Component* MainCamera();
};

}  // namespace engine
