#include "game/core/DelayedCalls.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/core/TimerUpdate.h"

namespace game {

void DelayedCalls::Add(Slot s, float seconds) {
    static std::uint64_t nextId = 0;
    TimerUpdate* driver = TimerUpdate::Instance();  // the calls are made by its frames
    const float t = engine::Time::time();
    s.id = ++nextId;
    s.curTime = t;
    s.endTime = t + seconds;
    driver->AddCall(s);
}

void DelayedCalls::Cancel(const void* owner) {
    // Erased as a cancelled timer is: a walk going on goes on by position.
    std::erase_if(TimerUpdate::timers(), [owner](const TimerUpdate::Entry& e) {
        return !e.timer && e.call.owner == owner;
    });
}

int DelayedCalls::Count() {
    const auto& list = TimerUpdate::timers();
    return static_cast<int>(std::count_if(list.begin(), list.end(),
                                          [](const TimerUpdate::Entry& e) { return !e.timer; }));
}

int DelayedCalls::Count(const void* owner) {
    const auto& list = TimerUpdate::timers();
    return static_cast<int>(std::count_if(
        list.begin(), list.end(),
        [owner](const TimerUpdate::Entry& e) { return !e.timer && e.call.owner == owner; }));
}

}  // namespace game
