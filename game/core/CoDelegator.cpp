/*
 * Passes static start and stop calls on to the one shared instance, so a caller needs no component
 * at hand.
 */
#include "game/core/CoDelegator.h"

namespace game {

engine::RoutineHandle CoDelegator::Coroutine(std::unique_ptr<engine::Routine> routine) {
    return Instance()->StartCoroutine(std::move(routine));
}

void CoDelegator::StopCoroutineEx(const engine::Routine* routine) {
    Instance()->StopCoroutine(routine);
}

void CoDelegator::StopCoroutineEx(engine::RoutineHandle routine) {
    Instance()->StopCoroutine(routine);
}

void CoDelegator::StopCoroutineEx(const std::string& _routine) {
    Instance()->StopCoroutine(_routine);
}

void CoDelegator::Awake() {
    SingletonMonoBehavior<CoDelegator>::Awake();
    // Only the component that Instance() returns marks its object to outlive scene loads.
    if (Instance() == this) engine::World::Instance().DontDestroyOnLoad(gameObject());
}

}  // namespace game
