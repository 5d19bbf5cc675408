/*
 * Moves CurTime towards EndTime by each frame's time and raises the events on the way. Start sets
 * both times, Update advances them, and End either begins the next round or takes the timer off
 * TimerUpdate.
 */
#include "game/core/Timer.h"

#include "engine/core/Time.h"
#include "game/core/TimerUpdate.h"

namespace game {

Timer::Timer(float duration, bool isRepeat, float delaytime, std::function<void()> onComplete)
    : DelayTime(delaytime),
      Duration(duration),
      isRepeat_(isRepeat),
      originalDelayTime(delaytime),
      originalDurationTime(duration) {
    // The completion callback is named after its timer, so it can be taken off again.
    if (onComplete) OnEnd += Callback(engine::HandlerId::Tagged(this, 0), std::move(onComplete));
}

void Timer::Start() {
    IsPause = false;
    float t = engine::Time::time();
    StartTime = t;
    EndTime = t + Duration;
    CurTime = t;
    OnStart.Invoke();
}

void Timer::Update() {
    float dt = engine::Time::deltaTime();
    CurTime += dt;
    // While paused both times move together, so the time remaining stays the same.
    if (IsPause) EndTime += dt;
    if (DelayTime > 0 && !IsPause) {
        DelayTime -= dt;
        // The end is pushed back during the delay: with delay 1, duration 2 and frames of 0.5 from
        // time 0, EndTime becomes 3 and the timer ends at 3.5, as the comparison is strict.
        EndTime += dt;
        return;
    }
    if (CurTime > EndTime) {
        End();
        return;
    }
    if (!IsPause) OnUpdate.Invoke();
}

void Timer::End() {
    OnEnd.Invoke();
    if (isRepeat_) {
        // A new round counts from now and does not refill DelayTime.
        float t = engine::Time::time();
        StartTime = t;
        EndTime = t + Duration;
        CurTime = t;
    } else {
        TimerUpdate::RemoveTimer(this);
    }
}

void Timer::Cancel() {
    OnCancel.Invoke();
    TimerUpdate::RemoveTimer(this);
    DelayTime = originalDelayTime;
    Duration = originalDurationTime;
}

void Timer::Pause() {
    IsPause = true;
    OnPause.Invoke();
}

void Timer::Continue() {
    IsPause = false;
    OnContinue.Invoke();
}

void Timer::Reset() {
    IsPause = false;
    TimerUpdate::RemoveTimer(this);
}

void Timer::Restart() {
    // Start leaves DelayTime alone, so the delay is restored here first.
    DelayTime = originalDelayTime;
    Duration = originalDurationTime;
    Start();
}

}  // namespace game
