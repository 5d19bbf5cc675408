#include "game/core/TimerUpdate.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"

namespace game {

std::vector<std::shared_ptr<Timer>>& TimerUpdate::timers() {
    static std::vector<std::shared_ptr<Timer>> list;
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
    timers().push_back(std::move(timer));
    t->Start();
}

void TimerUpdate::RemoveTimer(const Timer* timer) {
    auto& list = timers();
    auto it =
        std::find_if(list.begin(), list.end(), [timer](const auto& t) { return t.get() == timer; });
    if (it != list.end()) list.erase(it);
}

void TimerUpdate::RemoveAll() {
    timers().clear();
}

bool TimerUpdate::Contains(const Timer* timer) {
    const auto& list = timers();
    return std::any_of(list.begin(), list.end(),
                       [timer](const auto& t) { return t.get() == timer; });
}

void TimerUpdate::Awake() {
    SingletonMonoBehavior<TimerUpdate>::Awake();
    // Timers run for the whole run; a scene change must not stop the one driver.
    if (Instance() == this) engine::World::Instance().DontDestroyOnLoad(gameObject());
}

void TimerUpdate::Update() {
    auto& list = timers();
    for (size_t i = 0; i < list.size(); ++i) {
        // Held for the call: a timer that takes itself out of the list must outlive its own
        // Update.
        std::shared_ptr<Timer> timer = list[i];
        timer->Update();
    }
}

}  // namespace game
