#pragma once
// The wall clock. The game reads local and UTC time only through here, so a test can stop it,
// set it and move it.
#include "engine/core/DateTime.h"

namespace engine {

class Clock {
public:
    static DateTime Now();     // local time
    static DateTime UtcNow();  // universal time

    // Freezes the clock at `utc`, with local time `utcOffsetMinutes` ahead of it.
    static void Set(DateTime utc, int utcOffsetMinutes = 0);
    static void Advance(TimeSpan span);  // only while set
    static void UseSystemClock();
    static bool IsSet();
};

}  // namespace engine
