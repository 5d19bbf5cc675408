/*
 * Turns a change of the enabled flag into an OnEnable or OnDisable call, and passes coroutine
 * requests to the World's routines, with this component as owner where no handle names the
 * routine.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    ++enabledGeneration_;
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) return;
    if (value && !live_) {
        // Set before the callback, so an OnEnable that disables its own component still gets the
        // matching OnDisable.
        live_ = true;
        OnEnable();
    } else if (!value && live_) {
        live_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartCoroutine(std::unique_ptr<Routine> routine) {
    return World::Instance().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    World::Instance().routines().Stop(handle);
}

void Component::StopCoroutine(const Routine* routine) {
    World::Instance().routines().Stop(this, routine);
}

void Component::StopCoroutine(const std::string& name) {
    World::Instance().routines().Stop(this, name);
}

void Component::StopAllCoroutines() {
    World::Instance().routines().StopAll(this);
}

}  // namespace engine
