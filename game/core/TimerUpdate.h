#pragma once
// Drives every running timer once per frame, in the order they were added, and the delayed calls
// (DelayedCalls) among them, each where it was added. The list outlives the component: it is the
// one list of the run.
#include <memory>
#include <vector>

#include "game/core/DelayedCalls.h"
#include "game/core/SingletonMonoBehavior.h"
#include "game/core/Timer.h"

namespace game {

class TimerUpdate : public SingletonMonoBehavior<TimerUpdate> {
public:
    // Starts the timer; one already running is left undisturbed, with a warning.
    void AddTimer(std::shared_ptr<Timer> timer);
    // Removing needs no driver, so these never make one.
    static void RemoveTimer(const Timer* timer);
    // Every timer and every delayed call.
    static void RemoveAll();

    static bool Contains(const Timer* timer);
    // Timers running (delayed calls not counted: DelayedCalls::Count).
    static int Count();

    void Awake() override;
    // Walks the live list by position: timers added meanwhile run this frame, and a timer that
    // is removed lets the next one slip into its place (it runs again next frame). A delayed
    // call is walked as a one-shot timer is.
    void Update() override;

private:
    friend class DelayedCalls;
    // A timer, or a delayed call where timer is null.
    struct Entry {
        std::shared_ptr<Timer> timer;
        DelayedCalls::Slot call;
    };
    void AddCall(const DelayedCalls::Slot& call);
    static void UpdateCall(std::size_t i);
    static std::vector<Entry>& timers();
};

}  // namespace game
