#pragma once
// The accumulate-and-compare step of the periodic work that pays or counts down rewards: the
// frame time is added, and each time the sum is past the interval (strictly) one interval is
// taken off and one step is due. What is left over stays for the next frame, so the same play
// pays the same on a phone at 15 frames a second as on one at 120.
#include <cmath>

namespace game {

// Adds dt to timer and returns how many steps are due; the timer keeps the rest. A frame never
// yields more steps than its own time (plus what was left over) holds. A timer that is no longer
// a number starts again from 0.
inline int TakeRateSteps(float& timer, float dt, float interval) {
    if (!(interval > 0) || !std::isfinite(dt) || dt < 0) return 0;
    timer += dt;
    if (!std::isfinite(timer)) {
        timer = 0;
        return 0;
    }
    int steps = 0;
    while (timer > interval) {
        timer -= interval;
        ++steps;
    }
    return steps;
}

}  // namespace game
