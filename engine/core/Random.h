#pragma once
// The one random generator of the game. Seeded, and the same sequence on every platform, so a
// seeded headless run repeats exactly.
#include <cstdint>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class Random {
public:
    static void InitState(std::uint64_t seed);
    static std::uint64_t seed();

    // A float in [0, 1], both ends included.
    static float value();
    // A float in [min, max], both ends included.
    static float Range(float min, float max);
    // An int in [min, max); min when the range is empty.
    static int Range(int min, int max);
    // A point inside the sphere and the circle of radius 1.
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();

    static std::uint32_t NextUInt();
};

}  // namespace engine
