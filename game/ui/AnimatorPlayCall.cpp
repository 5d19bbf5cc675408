/*
 * Polls a list of watches once a frame. OnIsPlayOver appends a watch, one pass of Update records
 * its state, later passes compare against it, and a finished watch leaves the list before its
 * action runs. A watch whose animator was destroyed is dropped and its action does not run.
 */
#include "game/ui/AnimatorPlayCall.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace game {

AnimatorPlayCall* AnimatorPlayCall::I() {
    auto* found = engine::World::Instance().FindObjectOfType<AnimatorPlayCall>();
    if (found) return found;
    engine::GameObject* go = engine::World::Instance().CreateGameObject("AnimatorPlayCall");
    return go->AddComponent<AnimatorPlayCall>();
}

void AnimatorPlayCall::OnIsPlayOver(engine::Animator* animator, bool isCurrent,
                                    std::function<void()> action) {
    if (!animator) return;
    if (!watching_) {
        engine::World::Instance().componentDestroyed.Add(
            engine::MakeHandler(this, &AnimatorPlayCall::OnComponentDestroyed));
        watching_ = true;
    }
    AnimatorPlayCallParam p;
    p.Animator = animator;
    p.IsCurrent = isCurrent;
    p.Action = std::move(action);
    Pools.push_back(std::move(p));
}

// Blanks the pointer instead of erasing the entry: an action run from Update may destroy an
// animator, and the positions that loop relies on must not shift.
void AnimatorPlayCall::OnComponentDestroyed(engine::Component* c) {
    for (auto& p : Pools)
        if (p.Animator == c) p.Animator = nullptr;
}

void AnimatorPlayCall::Update() {
    // An action may add new watches: they are looked at from the next frame on.
    const std::size_t count = Pools.size();
    std::size_t i = 0;
    // An erase moves the next entry into place i, so only seen advances. If A in [A, B, C] fires
    // and adds D, the list is [B, C, D]; B and C use up the count of 3 and D waits.
    for (std::size_t seen = 0; seen < count && i < Pools.size(); ++seen) {
        AnimatorPlayCallParam& p = Pools[i];
        if (!p.Animator) {
            Pools.erase(Pools.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const int cur = p.Animator->GetCurrentAnimatorStateInfo(p.Layer).shortNameHash;
        const int next = p.Animator->GetNextAnimatorStateInfo(p.Layer).shortNameHash;
        if (p.hash == 0) {
            p.hash = p.IsCurrent ? cur : next;
            ++i;
            continue;
        }
        if (cur != p.hash && next != p.hash) {
            // Moved out and erased before the call, because an action that adds a watch may
            // reallocate the vector and leave p dangling.
            std::function<void()> action = std::move(p.Action);
            Pools.erase(Pools.begin() + static_cast<std::ptrdiff_t>(i));
            if (action) action();
            continue;
        }
        ++i;
    }
}

void AnimatorPlayCall::OnDestroy() {
    if (watching_)
        engine::World::Instance().componentDestroyed.Remove(
            engine::MakeHandler(this, &AnimatorPlayCall::OnComponentDestroyed));
    watching_ = false;
}

}  // namespace game
