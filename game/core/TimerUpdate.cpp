#include "game/core/TimerUpdate.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/core/Time.h"

namespace game {

std::vector<TimerUpdate::Entry>& TimerUpdate::timers() {
    // Never destroyed: objects that go with the world at exit, after every function's statics,
    // still take their delayed calls out of it.
    static std::vector<Entry>& list = *[] {
        auto* l = new std::vector<Entry>;
        l->reserve(256);  // a battle's worth; it grows only past the most it ever held at once
        return l;
    }();
    static engine::ResetHook hook([] { list.clear(); });
    return list;
}

void TimerUpdate::AddTimer(std::shared_ptr<Timer> timer) {
    if (!timer) return;
    if (Contains(timer.get())) {
        engine::Log::Warning("已经添加此计时器，请勿重复添加");
        return;
    }
    Timer* t = timer.get();
    timers().push_back({std::move(timer), {}});
    t->Start();
}

void TimerUpdate::AddCall(const DelayedCalls::Slot& call) {
    timers().push_back({nullptr, call});
}

void TimerUpdate::RemoveTimer(const Timer* timer) {
    if (!timer) return;
    auto& list = timers();
    auto it = std::find_if(list.begin(), list.end(),
                           [timer](const Entry& e) { return e.timer.get() == timer; });
    if (it != list.end()) list.erase(it);
}

void TimerUpdate::RemoveAll() {
    timers().clear();
}

bool TimerUpdate::Contains(const Timer* timer) {
    if (!timer) return false;
    const auto& list = timers();
    return std::any_of(list.begin(), list.end(),
                       [timer](const Entry& e) { return e.timer.get() == timer; });
}

int TimerUpdate::Count() {
    const auto& list = timers();
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [](const Entry& e) { return e.timer != nullptr; }));
}

void TimerUpdate::Awake() {
    SingletonMonoBehavior<TimerUpdate>::Awake();
    // Timers run for the whole run; a scene change must not stop the one driver.
    if (Instance() == this) engine::World::Instance().DontDestroyOnLoad(gameObject());
}

// As Timer::Update and Timer::End for a one-shot timer without delay: the clock advances, and
// once past the end the call is made and then leaves the list (unless it was cancelled meanwhile).
void TimerUpdate::UpdateCall(std::size_t i) {
    auto& list = timers();
    DelayedCalls::Slot& s = list[i].call;
    s.curTime += engine::Time::deltaTime();
    if (!(s.curTime > s.endTime)) return;
    // Copied out: the call may add to the list (which may move) or take entries out of it.
    DelayedCalls::Slot due = s;
    due.invoke(due.storage);
    // Entries before it may have gone meanwhile: it is found again by its number.
    for (std::size_t k = std::min(i + 1, list.size()); k-- > 0;) {
        if (!list[k].timer && list[k].call.id == due.id) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
            return;
        }
    }
}

void TimerUpdate::Update() {
    auto& list = timers();
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].timer) {
            UpdateCall(i);
            continue;
        }
        // Held for the call: a timer that takes itself out of the list must outlive its own
        // Update.
        std::shared_ptr<Timer> timer = list[i].timer;
        timer->Update();
    }
}

}  // namespace game
