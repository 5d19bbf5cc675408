/*
 * Each call drives the animator, then hands it with the action to AnimatorPlayCall, which checks
 * on it from its own Update. A null animator ends the call at once, and the action is dropped
 * rather than run.
 */
#include "game/ui/AnimatorExtension.h"

#include "engine/anim/Animator.h"
#include "game/ui/AnimatorPlayCall.h"

namespace game {

void AnimatorExtension::SetTrigger(engine::Animator* animator, std::string_view name,
                                   std::function<void()> action) {
    if (!animator) return;
    animator->SetTrigger(name);
    OnOver(animator, std::move(action));
}

void AnimatorExtension::SetBool(engine::Animator* animator, std::string_view name, bool value,
                                std::function<void()> action) {
    if (!animator) return;
    animator->SetBool(name, value);
    OnOver(animator, std::move(action));
}

void AnimatorExtension::Play(engine::Animator* animator, std::string_view name,
                             std::function<void()> action) {
    if (!animator) return;
    animator->Play(name);
    // SetTrigger and SetBool leave isCurrent false and so watch the state being blended to; Play
    // starts its state directly, so here the current one is watched.
    OnOver(animator, std::move(action), true);
}

void AnimatorExtension::OnOver(engine::Animator* animator, std::function<void()> action,
                               bool isCurrent) {
    if (!animator) return;
    AnimatorPlayCall::I()->OnIsPlayOver(animator, isCurrent, std::move(action));
}

}  // namespace game
