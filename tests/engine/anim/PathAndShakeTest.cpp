// Paths through waypoints and position shakes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/TweenManager.h"
#include "engine/anim/TweenShortcuts.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;

namespace {

class PathAndShake : public testing_support::RuntimeFixture {
protected:
    Transform* Make(const char* name = "t") {
        return World::Instance().CreateGameObject(name)->transform();
    }
};

// Measures to the nearest sample and not to the lines between samples, so a tolerance has to allow
// for their spacing. With no samples the result is 1e30.
float DistanceToPolyline(Vector3 p, const std::vector<Vector3>& samples) {
    float best = 1e30f;
    for (Vector3 s : samples)
        best = std::min(best, Vector3::Distance(p, s));
    return best;
}

TEST_F(PathAndShake, ACatmullRomPathPassesThroughEveryWaypointAndEndsOnTheLast) {
    Transform* t = Make();
    const std::vector<Vector3> path{{0, 0, 0}, {10, 5, 0}, {20, 0, 3}, {30, 5, -2}};
    t->SetPosition(path[0]);  // the game puts the button on the first point first
    DOPath(t, path, 2.0f, PathType::CatmullRom, 10).SetEase(Ease::Linear);
    std::vector<Vector3> trace;
    // 205 frames of 0.01 s go a little past the 2 s, so the last position is the finished one and
    // can be compared exactly. The waypoints are some 35 units apart in total, about 0.18 a frame,
    // well inside both tolerances below.
    for (int i = 0; i < 205; ++i) {
        Frames(1, 0.01f);
        trace.push_back(t->position());
    }
    for (Vector3 w : path)
        EXPECT_LT(DistanceToPolyline(w, trace), 0.35f);
    EXPECT_EQ(t->position(), path.back());
    // Smooth: no jumps between frames.
    for (size_t i = 1; i < trace.size(); ++i)
        EXPECT_LT(Vector3::Distance(trace[i - 1], trace[i]), 0.6f);
}

TEST_F(PathAndShake, ALinearPathGoesAtAnEvenSpeedFromWhereTheObjectStands) {
    Transform* t = Make();
    t->SetPosition({0, 0, 0});
    const std::vector<Vector3> path{{1, 0, 0}, {1, 3, 0}};  // lengths 1 and 3
    // The object's own position is the start of the path and is not listed: the first leg runs
    // from the origin to (1, 0, 0). An even speed is over the total length, not an equal time for
    // each leg.
    DOPath(t, path, 1.0f).SetEase(Ease::Linear);
    Frames(5, 0.1f);  // half of 4 units: 1 along x, then 1 up
    EXPECT_NEAR(Vector3::Distance(t->position(), {1, 1, 0}), 0.0f, 1e-4f);
    // 1.1 s in total, past the end, so the last waypoint is met exactly.
    Frames(6, 0.1f);
    EXPECT_EQ(t->position(), Vector3(1, 3, 0));
}

// Records one shake from a clean start. The runtime is reset and the generator seeded before the
// shake is created, so nothing left from an earlier call can influence the result.
std::vector<Vector3> ShakeTrace(std::uint64_t seed, Vector3 start) {
    ResetRuntime();
    Random::InitState(seed);
    Transform* t = World::Instance().CreateGameObject("cam")->transform();
    t->SetLocalPosition(start);
    DOShakePosition(t, 1.0f, 0.5f, 18, 90, true);
    std::vector<Vector3> trace;
    // 70 frames at 60 a second are about 1.17 s, so the trace runs past the end of the 1 s shake.
    for (int i = 0; i < 70; ++i) {
        App::Frame(1.0f / 60.0f);
        trace.push_back(t->localPosition());
    }
    return trace;
}

TEST_F(PathAndShake, AShakeStaysWithinItsStrengthReturnsExactlyToTheStartAndRepeatsPerSeed) {
    const Vector3 start{3, 4, -10};
    std::vector<Vector3> a = ShakeTrace(7, start);
    std::vector<Vector3> b = ShakeTrace(7, start);
    std::vector<Vector3> c = ShakeTrace(8, start);
    // Exact equality: the same seed must give the same motion frame by frame.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    float furthest = 0;
    for (Vector3 p : a) {
        Vector3 d = p - start;
        // The strength limits each axis by itself. The distance from the start may be larger, up
        // to about 0.87 when three axes are at 0.5.
        EXPECT_LE(std::fabs(d.x), 0.5f + 1e-5f);
        EXPECT_LE(std::fabs(d.y), 0.5f + 1e-5f);
        EXPECT_LE(std::fabs(d.z), 0.5f + 1e-5f);
        furthest = std::max(furthest, d.magnitude());
    }
    EXPECT_GT(furthest, 0.2f);  // it did shake
    EXPECT_EQ(a.back(), start);
    // Fading out: the last quarter moves much less than the first.
    auto span = [&](size_t from, size_t to) {
        // The furthest the object gets from the start over samples from up to, but not including,
        // to. At 60 frames a second 0 to 15 is the first quarter and 45 to 60 the last.
        float m = 0;
        for (size_t i = from; i < to; ++i)
            m = std::max(m, Vector3::Distance(a[i], start));
        return m;
    };
    EXPECT_LT(span(45, 60), span(0, 15));
}

TEST_F(PathAndShake, AKilledShakeCanBeCompletedBackToTheStart) {
    Transform* t = Make();
    t->SetLocalPosition({1, 1, 1});
    Tween s = DOShakePosition(t, 6.0f, 0.5f, 18, 90, true);
    Frames(10);
    EXPECT_NE(t->localPosition(), Vector3(1, 1, 1));
    // Kill(true) completes the tween before ending it, and a completed shake rests at its start;
    // otherwise the camera would be left off its place.
    s.Kill(true);
    EXPECT_EQ(t->localPosition(), Vector3(1, 1, 1));
}

}  // namespace
