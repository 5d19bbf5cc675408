#include "engine/core/Reset.h"

#include <vector>

#include "engine/core/World.h"

namespace engine {
namespace {

std::vector<std::function<void()>>& Hooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

}  // namespace

void ResetRegistry::Add(std::function<void()> hook) {
    Hooks().push_back(std::move(hook));
}

void ResetRegistry::RunAll() {
    auto& hooks = Hooks();
    // A hook may touch a static that registers a hook of its own; index, do not iterate.
    for (size_t i = hooks.size(); i-- > 0;) {
        auto hook = hooks[i];
        hook();
    }
}

void ResetRuntime() {
    // Objects first: their OnDestroy may still talk to the singletons the hooks reset.
    World::Instance().Clear();
    ResetRegistry::RunAll();
}

}  // namespace engine
