/*
 * Turns a press away only inside the rectangle of a live target; with no target, or one that is
 * gone, the graphic takes presses everywhere.
 */
#include "game/ui/EventPenetrateProxy.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

bool EventPenetrateProxy::IsRaycastLocationValid(engine::Vector2 screenPoint,
                                                 const engine::Component*) const {
    if (!target || !engine::Graphic::IsLive(target)) return true;
    engine::RectTransform* rt = target->rectTransform();
    return !(rt && rt->ContainsScreenPoint(screenPoint));
}

}  // namespace game
