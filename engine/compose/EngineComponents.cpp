/*
 * Registers the components of the engine modules, then fills the UI's camera bridge and the local
 * ad network's screen maker with functions from other modules. The bridge deals in plain Component
 * pointers, so its two conversion functions cast back to Camera themselves and report failure by
 * returning false.
 */
#include "engine/compose/EngineComponents.h"

#include "engine/ads/AdOverlay.h"
#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsComponents.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Ray.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void ConnectUiToCameras() {
    UiCameraBridge b;
    b.screenPointToRay = [](const Component* c, Vector2 p, Vector3& origin, Vector3& direction) {
        auto* cam = dynamic_cast<const Camera*>(c);
        // The cast gives null for a null pointer or a component that is not a Camera. As with a
        // disabled camera, origin and direction are then left untouched.
        if (!cam || !cam->isActiveAndEnabled()) return false;
        Ray r = cam->ScreenPointToRay({p.x, p.y, 0});
        origin = r.origin;
        direction = r.direction;
        return true;
    };
    b.worldToScreenPoint = [](const Component* c, Vector3 world, Vector2& screen) {
        auto* cam = dynamic_cast<const Camera*>(c);
        if (!cam || !cam->isActiveAndEnabled()) return false;
        Vector3 s = cam->WorldToScreenPoint(world);
        // z is the distance in front of the camera; behind it there is no screen point.
        if (!(s.z > 0)) return false;
        // Written only once the checks have passed, so on false the caller's value is unchanged.
        screen = {s.x, s.y};
        return true;
    };
    b.mainCamera = []() -> Component* { return Camera::main(); };
    UiCamera::SetBridge(std::move(b));
}

// Each engine module adds its registration call here as it lands.
void RegisterEngineComponents() {
    RegisterNavComponents();
    RegisterPhysicsComponents();
    RegisterAnimComponents();
    RegisterGraphicsComponents();
    RegisterAudioComponents();
    RegisterUiComponents();
    ConnectUiToCameras();
    LocalAdNetwork::SetScreensMaker(&AdOverlay::Make);
}

}  // namespace engine
