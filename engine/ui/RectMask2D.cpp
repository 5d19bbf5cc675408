/*
 * Accepts a pointer hit only inside the mask's own rectangle, which Awake() makes sure exists; if
 * there is none, every point is accepted.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSettings.h"

namespace engine {

void RectMask2D::Awake() {
    RectTransform::Ensure(gameObject());
}

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, const Component*) const {
    auto* rt = RectTransform::Of(gameObject());
    return !rt || rt->ContainsScreenPoint(screenPoint);
}

void RectMask2D::Load(const Settings& s) {
    ui_settings::CheckKeys(s, {});
}

}  // namespace engine
