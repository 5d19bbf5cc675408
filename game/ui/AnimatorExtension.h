#pragma once
// Animator calls that run an action once the state they lead to has played out.
#include <functional>
#include <string_view>

namespace engine {
class Animator;
}  // namespace engine

namespace game {

class AnimatorExtension {
public:
    static void SetTrigger(engine::Animator* animator, std::string_view name,
                           std::function<void()> action);
    static void SetBool(engine::Animator* animator, std::string_view name, bool value,
                        std::function<void()> action);
    static void Play(engine::Animator* animator, std::string_view name,
                     std::function<void()> action);
    // Registers the action for the end of the state the animator is going to (or is in).
    static void OnOver(engine::Animator* animator, std::function<void()> action,
                       bool isCurrent = false);
};

}  // namespace game
