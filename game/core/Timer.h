#pragma once
// A callback after a time of scaled game time, once or repeatedly, optionally after a start
// delay; it can be paused, continued, cancelled and restarted. A timer runs while it sits in
// TimerUpdate's list, which shares its ownership: keep a shared_ptr to cancel it later.
//
//   auto t = std::make_shared<Timer>(0.1f, [] { ... });
//   TimerUpdate::Instance()->AddTimer(t);
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Event.h"

namespace game {

class Timer {
public:
    using Callback = engine::Handler<>;

    Timer(float duration, bool isRepeat = false, float delaytime = 0,
          std::function<void()> onComplete = {});
    // Any callable; a template so that a lambda without captures is not taken for a bool.
    template <class F>
    requires std::is_invocable_r_v<void, F&> Timer(float duration, F&& onComplete)
        : Timer(duration, false, 0, std::function<void()>(std::forward<F>(onComplete))) {}
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    float StartTime = 0;  // game time at which the current period began
    float DelayTime;      // start delay still to wait
    float Duration;       // length of one period
    float EndTime = 0;    // game time at which the period ends; pauses and the delay push it back
    float CurTime = 0;    // the timer's own clock, advanced by every frame
    bool IsPause = false;

    bool IsRepeat() const { return isRepeat_; }
    // The part of the period still to run: 1 at its start, 0 at its end.
    float Ratio() const { return (EndTime - CurTime) / Duration; }

    // Callbacks run in the order they were added; one added twice runs twice.
    engine::Event<> OnStart, OnEnd, OnUpdate, OnCancel, OnPause, OnContinue;

    void Start();
    // One frame: called by TimerUpdate.
    void Update();
    void End();
    // Stops without OnEnd and restores the delay and duration given at construction.
    void Cancel();
    void Pause();
    void Continue();
    // Takes the timer out of the list; nothing is restored and nothing is told.
    void Reset();
    // Restores the delay and duration and starts again; a timer no longer in the list must be
    // added again to run.
    void Restart();

private:
    bool isRepeat_;
    float originalDelayTime;
    float originalDurationTime;
};

}  // namespace game
