#pragma once
// Drives every running timer once per frame, in the order they were added. The list outlives
// the component: it is the one list of the run.
#include <memory>
#include <vector>

#include "game/core/SingletonMonoBehavior.h"
#include "game/core/Timer.h"

namespace game {

class TimerUpdate : public SingletonMonoBehavior<TimerUpdate> {
public:
    // Starts the timer; one already running is left undisturbed, with a warning.
    void AddTimer(std::shared_ptr<Timer> timer);
    // Removing needs no driver, so these never make one.
    static void RemoveTimer(const Timer* timer);
    static void RemoveAll();

    static bool Contains(const Timer* timer);
    static int Count() { return static_cast<int>(timers().size()); }

    void Awake() override;
    // Walks the live list by position: timers added meanwhile run this frame, and a timer that
    // is removed lets the next one slip into its place (it runs again next frame).
    void Update() override;

private:
    static std::vector<std::shared_ptr<Timer>>& timers();
};

}  // namespace game
