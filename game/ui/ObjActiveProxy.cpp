/*
 * Remembers the last state so that a repeated request stops early; the constructor pushes the
 * starting state to the target without calling the listener, and only SetActive can call it.
 */
#include "game/ui/ObjActiveProxy.h"

#include "engine/core/GameObject.h"

namespace game {

ObjActiveProxy::ObjActiveProxy(engine::GameObject* target, bool active,
                               std::function<void(bool)> callback)
    : goTarget(target), onActive(std::move(callback)), isActive(active) {
    if (goTarget) goTarget->SetActive(isActive);
}

void ObjActiveProxy::SetActive(bool active, bool useCallBack) {
    if (active == isActive) return;
    isActive = active;
    if (goTarget) goTarget->SetActive(active);
    if (useCallBack && onActive) onActive(active);
}

}  // namespace game
