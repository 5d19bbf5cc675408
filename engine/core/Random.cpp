/*
 * Feeds every kind of random value from one shared generator, created at first use. Each draw
 * moves the same sequence on, so adding or removing a call anywhere shifts the results of later
 * calls.
 */
#include "engine/core/Random.h"

#include "engine/core/Reset.h"

namespace engine {
namespace {

// PCG32 (O'Neill): small, fast and identical everywhere, unlike the standard distributions.
struct Pcg32 {
    std::uint64_t state = 0;
    std::uint64_t inc = 0;
    std::uint64_t seed = 0;

    void Seed(std::uint64_t s) {
        seed = s;
        state = 0;
        // The generator needs an odd increment. The shift loses the seed's top bit, which the xor
        // below still mixes in.
        inc = (s << 1u) | 1u;
        Next();
        state += 0x853c49e6748fea9bULL ^ s;
        Next();
    }
    std::uint32_t Next() {
        std::uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<std::uint32_t>(old >> 59u);
        // The mask keeps the left shift at 0 when rot is 0; a shift by 32 would be undefined.
        return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
    }
};

constexpr std::uint64_t kDefaultSeed = 20261223;

Pcg32& Generator() {
    static Pcg32 gen = [] {
        Pcg32 g;
        g.Seed(kDefaultSeed);
        return g;
    }();
    // A restart begins the sequence of the last seed again.
    static ResetHook hook([] { gen.Seed(gen.seed); });
    return gen;
}

}  // namespace

void Random::InitState(std::uint64_t seed) {
    Generator().Seed(seed);
}

std::uint64_t Random::seed() {
    return Generator().seed;
}

std::uint32_t Random::NextUInt() {
    return Generator().Next();
}

float Random::value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1.0 reachable.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, because the distance between two ints can exceed an int.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    std::uint64_t limit = (0x100000000ULL / span) * span;
    // With a span of 6 the limit is 4294967292, so the top four of the 2^32 possible draws are
    // repeated.
    std::uint64_t r;
    do {
        r = NextUInt();
    } while (r >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

// Points of the surrounding cube are redrawn until one falls inside, which about 52 percent do, so
// the number of draws used varies from call to call.
Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

}  // namespace engine
