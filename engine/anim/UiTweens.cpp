/*
 * Binds the getter and setter tweens to concrete UI components. Each function first refuses a null
 * pointer, then wraps the component's value in two small lambdas and calls the general function
 * that takes a Component target. The lambdas hold a bare pointer, so the component is passed as
 * the target too, which ties the tween's life to it.
 */
#include "engine/anim/UiTweens.h"

#include "engine/anim/TweenShortcuts.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Takes a void pointer so that one check fits every component type. On null it warns, and the
// caller returns an empty Tween.
bool Present(const void* p) {
    if (!p) Log::Warning("Tween: nothing to tween");
    return p != nullptr;
}

}  // namespace

Tween DOFade(CanvasGroup* group, float to, float duration) {
    if (!Present(group)) return Tween();
    // The five arguments select the overload taking a getter and a setter, so this is not a call
    // to itself.
    return DOFade(
        group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, to,
        duration);
}

Tween DOFade(Graphic* graphic, float to, float duration) {
    if (!Present(graphic)) return Tween();
    return DOFadeColor(
        graphic, [graphic] { return graphic->color; }, [graphic](Color c) { graphic->color = c; },
        to, duration);
}

Tween DOColor(Graphic* graphic, Color to, float duration) {
    if (!Present(graphic)) return Tween();
    return DOColor(
        graphic, [graphic] { return graphic->color; }, [graphic](Color c) { graphic->color = c; },
        to, duration);
}

Tween DOFillAmount(Image* image, float to, float duration) {
    if (!Present(image)) return Tween();
    return DOFillAmount(
        image, [image] { return image->fillAmount(); },
        [image](float v) { image->SetFillAmount(v); }, to, duration);
}

Tween DOAnchorPos(RectTransform* rect, Vector2 to, float duration) {
    if (!Present(rect)) return Tween();
    return DOVector2(
        rect, [rect] { return rect->anchoredPosition(); },
        [rect](Vector2 v) { rect->SetAnchoredPosition(v); }, to, duration);
}

}  // namespace engine
