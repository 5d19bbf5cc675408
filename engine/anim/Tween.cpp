/*
 * Passes each handle call on to the pooled slot behind it. The methods look the slot up afresh,
 * and once the tween has ended the lookup gives null: setters then do nothing and getters return a
 * default.
 */
#include "engine/anim/Tween.h"

#include <cmath>

#include "engine/anim/TweenManager.h"
#include "engine/core/Component.h"

namespace engine {

TweenSlot* Tween::Slot() const {
    return TweenManager::Find(index_, generation_);
}

bool Tween::IsActive() const {
    return Slot() != nullptr;
}

bool Tween::IsPlaying() const {
    const TweenSlot* t = Slot();
    return t && !t->paused;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenSlot* t = Slot()) t->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Advance subtracts the delay from the elapsed time, so changing it after the start would make
    // the tween jump. A placed tween has its delay folded into its start time.
    if (TweenSlot* t = Slot(); t && !t->started && !t->hasParent)
        t->delay = seconds > 0 && std::isfinite(seconds) ? seconds : 0;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (TweenSlot* t = Slot()) t->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenSlot* t = Slot()) t->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetTarget(Component* target) {
    if (TweenSlot* t = Slot()) TweenManager::SetTargetOf(*t, target);
    return *this;
}

void Tween::Pause() {
    if (TweenSlot* t = Slot()) t->paused = true;
}

void Tween::Play() {
    if (TweenSlot* t = Slot()) t->paused = false;
}

void Tween::Kill(bool complete) {
    TweenSlot* t = Slot();
    if (!t) return;
    if (complete) TweenManager::CompleteNow(*t);
    // The flag alone makes the handle inactive; the slot is freed later by TweenManager, so code
    // still working on it keeps a valid reference.
    t->killed = true;
}

float Tween::Duration() const {
    const TweenSlot* t = Slot();
    return t ? t->duration : 0;
}

float Tween::Delay() const {
    const TweenSlot* t = Slot();
    return t ? t->delay : 0;
}

float Tween::Elapsed() const {
    const TweenSlot* t = Slot();
    return t ? t->elapsed : 0;
}

Ease Tween::ease() const {
    const TweenSlot* t = Slot();
    return t ? t->ease : Ease::OutQuad;
}

bool Tween::unscaled() const {
    const TweenSlot* t = Slot();
    return t && t->unscaled;
}

}  // namespace engine
