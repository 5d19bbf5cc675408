/*
 * Supplies UTC and local time, either from the system or from a value fixed by Set. Once fixed,
 * the time moves only through Advance or another Set, until UseSystemClock switches back.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {

struct ClockState {
    bool fixed = false;
    DateTime utc;
    int offsetMinutes = 0;
};

ClockState& State() {
    // Not reset with the runtime: the clock is the outside world, which a restart does not move.
    static ClockState state;
    return state;
}

DateTime SystemUtc() {
    using namespace std::chrono;
    auto sinceEpoch = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    DateTime t = DateTime::FromUnixSeconds(0, DateTimeKind::Utc);
    // A tick is a tenth of a microsecond, so one second adds 10,000,000.
    t.ticks += sinceEpoch * 10;
    return t;
}

// The offset is looked up for the given moment, so daylight saving follows that date.
std::int64_t SystemOffsetSeconds(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

}  // namespace

DateTime Clock::UtcNow() {
    const ClockState& s = State();
    return s.fixed ? s.utc : SystemUtc();
}

DateTime Clock::Now() {
    const ClockState& s = State();
    DateTime utc = UtcNow();
    std::int64_t offset =
        s.fixed ? s.offsetMinutes * 60LL : SystemOffsetSeconds(utc.ToUnixSeconds());
    return {utc.ticks + offset * TimeSpan::TicksPerSecond, DateTimeKind::Local};
}

void Clock::Set(DateTime utc, int utcOffsetMinutes) {
    ClockState& s = State();
    s.fixed = true;
    // The ticks are taken as UTC whatever kind the argument carries; nothing is converted.
    s.utc = {utc.ticks, DateTimeKind::Utc};
    s.offsetMinutes = utcOffsetMinutes;
}

void Clock::Advance(TimeSpan span) {
    ClockState& s = State();
    // Has no effect while the system clock is in use.
    if (s.fixed) s.utc.ticks += span.ticks;
}

void Clock::UseSystemClock() {
    State().fixed = false;
}

bool Clock::IsSet() {
    return State().fixed;
}

}  // namespace engine
