#pragma once
// Runs an action when an animator leaves the state it is in (or is going to): each watch
// remembers that state on its first look and fires once neither the current nor the next
// state is it any more. One object named "AnimatorPlayCall" carries it, made on first use.
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Animator;
}  // namespace engine

namespace game {

struct AnimatorPlayCallParam {
    int Layer = 0;
    std::function<void()> Action;
    engine::Animator* Animator = nullptr;
    bool IsCurrent = true;
    int hash = 0;  // the watched state's short name hash; 0 until recorded
};

class AnimatorPlayCall : public engine::Component {
public:
    std::vector<AnimatorPlayCallParam> Pools;

    static AnimatorPlayCall* I();
    // `isCurrent`: watch the state playing now; otherwise the one being blended to.
    void OnIsPlayOver(engine::Animator* animator, bool isCurrent, std::function<void()> action);

    void Update() override;
    void OnDestroy() override;

private:
    void OnComponentDestroyed(engine::Component* c);
    bool watching_ = false;
};

}  // namespace game
