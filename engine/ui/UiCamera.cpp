/*
 * Keeps one bridge of functions for the whole process and passes the camera questions on to it. A
 * null camera or a function that is not set gives false, and a missing mainCamera gives null.
 */
#include "engine/ui/UiCamera.h"

#include <utility>

namespace engine {
namespace {

UiCameraBridge& B() {
    // Built on first use, so SetBridge works even during static initialisation.
    static UiCameraBridge bridge;
    return bridge;
}

}  // namespace

UiCameraBridge UiCamera::SetBridge(UiCameraBridge bridge) {
    return std::exchange(B(), std::move(bridge));
}

const UiCameraBridge& UiCamera::bridge() {
    return B();
}

bool UiCamera::ScreenPointToRay(const Component* camera, Vector2 screenPoint, Vector3& origin,
                                Vector3& direction) {
    return camera && B().screenPointToRay &&
           B().screenPointToRay(camera, screenPoint, origin, direction);
}

bool UiCamera::WorldToScreenPoint(const Component* camera, Vector3 worldPoint,
                                  Vector2& screenPoint) {
    return camera && B().worldToScreenPoint &&
           B().worldToScreenPoint(camera, worldPoint, screenPoint);
}

Component* UiCamera::MainCamera() {
    return B().mainCamera ? B().mainCamera() : nullptr;
}

}  // namespace engine
