/*
 * Resets the rotation once per call; a parent turning later shows until the next Adjust.
 */
#include "game/ui/PositionProxy.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"

namespace game {

void PositionProxy::Adjust() {
    transform()->SetRotation(engine::Quaternion::identity());
}

}  // namespace game
