/*
 * Makes the UI usable by the rest of the engine: it registers the component classes by name,
 * connects UiCamera to the graphics module's Camera, and creates the event system. The bridge
 * functions turn a plain Component into a Camera and refuse it when that fails.
 */
#include "engine/ui/UiComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Ray.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

// World-space canvases see through the graphics module's cameras.
UiCameraBridge CameraBridge() {
    UiCameraBridge b;
    b.screenPointToRay = [](const Component* c, Vector2 p, Vector3& origin, Vector3& direction) {
        // The bridge receives a plain Component; null or another class casts to null and counts as
        // no hit. The outputs are written only on success.
        auto* cam = dynamic_cast<const Camera*>(c);
        if (!cam || !cam->isActiveAndEnabled()) return false;
        // A screen point has no depth, so z is passed as 0.
        Ray r = cam->ScreenPointToRay({p.x, p.y, 0});
        origin = r.origin;
        direction = r.direction;
        return true;
    };
    b.worldToScreenPoint = [](const Component* c, Vector3 world, Vector2& screen) {
        auto* cam = dynamic_cast<const Camera*>(c);
        if (!cam || !cam->isActiveAndEnabled()) return false;
        // The test below is written as a negation, so a NaN depth is refused too.
        Vector3 s = cam->WorldToScreenPoint(world);
        // z is the distance in front of the camera; behind it there is no screen point.
        if (!(s.z > 0)) return false;
        screen = {s.x, s.y};
        return true;
    };
    // Asks for the main camera at each call, so a later change of main camera is followed.
    b.mainCamera = []() -> Component* { return Camera::main(); };
    return b;
}

}  // namespace

void RegisterUiComponents() {
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<ModelView>("ModelView");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Toggle>("Toggle");
    ComponentRegistry::Register<ToggleGroup>("ToggleGroup");
    ComponentRegistry::Register<EventTrigger>("EventTrigger");
    ComponentRegistry::Register<ScrollRect>("ScrollRect");
    ComponentRegistry::Register<RectMask2D>("RectMask2D");
    ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
    // Replaces whatever bridge was set before, so a test that brings its own camera must set it
    // after this call.
    UiCamera::SetBridge(CameraBridge());
    // Making the event system hooks its step into the Input stage.
    EventSystem::current();
}

}  // namespace engine
