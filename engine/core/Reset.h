#pragma once
// Every static and singleton registers how to return to its first state. ResetRuntime destroys
// the world and runs those hooks, so one test process can start the game many times. Files on
// disk (the preference store) stay.
#include <functional>

namespace engine {

class ResetRegistry {
public:
    // Hooks run newest first, so that what was made later is undone before what it used.
    static void Add(std::function<void()> hook);
    static void RunAll();
};

// Registers a hook at construction; a function-local static of this type registers exactly once.
struct ResetHook {
    explicit ResetHook(std::function<void()> hook) { ResetRegistry::Add(std::move(hook)); }
};

void ResetRuntime();

}  // namespace engine
