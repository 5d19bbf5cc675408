/*
 * Moves real and game time on from one frame duration, in state created at first use and restored
 * to its defaults by a runtime reset.
 */
#include "engine/core/Time.h"

#include "engine/core/Reset.h"

namespace engine {

Time::State& Time::s() {
    static State state;
    static ResetHook hook([] { state = State{}; });
    return state;
}

void Time::Advance(float unscaledDt) {
    State& st = s();
    if (unscaledDt < 0) unscaledDt = 0;
    // With the default limit a stall of 2 seconds counts as a third of a second on both clocks.
    if (unscaledDt > st.maximumDeltaTime) unscaledDt = st.maximumDeltaTime;
    st.unscaledDeltaTime = unscaledDt;
    st.unscaledTime += unscaledDt;
    st.deltaTime = unscaledDt * st.timeScale;
    st.time += st.deltaTime;
    ++st.frameCount;
}

}  // namespace engine
