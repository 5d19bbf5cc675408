// The seeded generator's ranges, and a seed that repeats across a restart.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Reset.h"

using namespace engine;

// Many draws from a fixed seed check that integer ranges leave out their top, float ranges stay
// within both ends and unit circle and sphere points have a squared length of at most 1.
// Eight-value sequences are then compared after reseeding and after a reset. The generator is
// shared state that each draw moves on, so the seed is set again before a repeat.
TEST(RandomTest, RangesKeepTheirEndsAndASeedRepeats) {
    Random::InitState(42);
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 20000; ++i) {
        int v = Random::Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7) << "the top of an int range is excluded";
        sawMin |= v == 3;
        sawMaxMinusOne |= v == 6;
        float f = Random::Range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
        ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
        ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // A reversed range gives its first argument, as the empty one above does.
    EXPECT_EQ(Random::Range(5, 2), 5);

    auto draw = [] {
        std::vector<float> v;
        for (int i = 0; i < 8; ++i)
            v.push_back(Random::value());
        return v;
    };
    Random::InitState(7);
    auto first = draw();
    Random::InitState(7);
    EXPECT_EQ(draw(), first);
    Random::InitState(7);
    // Moves the generator off its seeded start, so a reset that left it alone would fail the
    // comparison.
    draw();
    ResetRuntime();  // a restart begins the same seed's sequence again
    EXPECT_EQ(draw(), first);
}
