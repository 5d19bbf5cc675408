// Routines that wait a frame, game time, real time or another routine, and stop by handle, by
// name and with their object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;

namespace {

// Routines run on a component while the tests count how many steps each has taken after a number
// of frames. Steps builds a routine that logs the current frame number and then returns the next
// wait from a list, so the size of its log is the number of steps run. StartCoroutine takes the
// first step at once, and Frames drives the later ones. A list of n waits without a Done gives n +
// 1 steps, the last of which ends the routine.
class Host : public Component {};

class Routines : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        host = World::Instance().CreateGameObject("host")->AddComponent<Host>();
    }
    Host* host = nullptr;
};

// Records the frame of each step and waits as told between them.
std::unique_ptr<Routine> Steps(std::vector<std::int64_t>& frames, std::vector<Yield> waits,
                               std::string name = "steps") {
    // The position sits behind a shared pointer so that a lambda that is not mutable can advance
    // it, and copies of the lambda share it.
    auto i = std::make_shared<size_t>(0);
    // The log is held by reference and must outlive the routine; the waits are copied in.
    return MakeRoutine(std::move(name), [&frames, waits, i]() {
        frames.push_back(Time::frameCount());
        return *i < waits.size() ? waits[(*i)++] : Yield::Done();
    });
}

TEST_F(Routines, FirstStepRunsAtOnceAndEachWaitHoldsItsTime) {
    std::vector<std::int64_t> frames;
    Frames(1);  // frame 1
    host->StartCoroutine(Steps(frames, {Yield::NextFrame(), Yield::Seconds(0.5f), Yield::Done()}));
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1}));
    Frames(1);
    EXPECT_EQ(frames.back(), 2);
    Frames(29);  // 0.483 s of game time later
    EXPECT_EQ(frames.size(), 2u);
    // Half a second is 30 frames, so 31 leaves one to spare for float rounding.
    Frames(2);
    EXPECT_EQ(frames.size(), 3u);
    EXPECT_EQ(World::Instance().routines().Count(), 0);
}

TEST_F(Routines, GameTimeWaitsHoldWhileTimeIsStoppedButRealtimeWaitsDoNot) {
    std::vector<std::int64_t> game, real;
    host->StartCoroutine(Steps(game, {Yield::Seconds(0.1f)}));
    host->StartCoroutine(Steps(real, {Yield::RealtimeSeconds(0.1f)}));
    // Both routines have taken their first step and are already waiting when game time stops.
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(game.size(), 1u);
    EXPECT_EQ(real.size(), 2u);
    Time::SetTimeScale(1);
    // A wait of 0.1 s is six frames, and the seventh allows for rounding.
    Frames(7);
    EXPECT_EQ(game.size(), 2u);
}

TEST_F(Routines, WaitingForAnotherRoutineResumesWhenItEnds) {
    std::vector<std::int64_t> inner, outer;
    RoutineHandle child =
        host->StartCoroutine(Steps(inner, {Yield::NextFrame(), Yield::NextFrame()}));
    host->StartCoroutine(Steps(outer, {Yield::Until(child)}));
    Frames(1);
    // The inner routine took one step at the start and one in this frame. Its third step ends it,
    // so the outer one is still waiting here.
    EXPECT_EQ(inner.size(), 2u);
    EXPECT_EQ(outer.size(), 1u);
    Frames(1);  // the inner one ends this frame; the outer one follows in the same pass
    EXPECT_EQ(inner.size(), 3u);
    EXPECT_EQ(outer.size(), 2u);
}

TEST_F(Routines, StopByHandleNameAndWithTheObject) {
    std::vector<std::int64_t> a, b, c;
    RoutineHandle ha =
        host->StartCoroutine(Steps(a, {Yield::NextFrame(), Yield::NextFrame()}, "a"));
    host->StartCoroutine(Steps(b, {Yield::NextFrame(), Yield::NextFrame()}, "b"));
    host->StartCoroutine(Steps(c, {Yield::NextFrame(), Yield::NextFrame()}, "c"));
    // Both a and b stop after the step taken at the start, so their logs stay at 1 while c goes on
    // to 2.
    host->StopCoroutine(ha);
    host->StopCoroutine(std::string("b"));
    EXPECT_FALSE(World::Instance().routines().IsRunning(ha));
    Frames(1);
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(b.size(), 1u);
    EXPECT_EQ(c.size(), 2u);
    host->gameObject()->SetActive(false);  // deactivation stops what runs on the object
    // Reactivation does not resume the routine: c had one step left, and its log stays at 2.
    host->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_EQ(c.size(), 2u);
}

TEST_F(Routines, AStructRoutineKeepsItsOwnState) {
    struct Countdown : Routine {
        int left;
        int* out;
        Countdown(int n, int* o) : Routine("countdown"), left(n), out(o) {}
        Yield Step() override {
            *out = left;
            // The test is made before the decrement, so a start of 3 writes 3, 2, 1, 0, and the
            // step that writes 0 is the one that ends. The first write happens inside
            // StartCoroutine, which leaves three frames to reach 0.
            return left-- > 0 ? Yield::NextFrame() : Yield::Done();
        }
    };
    int seen = -1;
    host->StartCoroutine(std::make_unique<Countdown>(3, &seen));
    EXPECT_EQ(seen, 3);
    Frames(3);
    EXPECT_EQ(seen, 0);
    Frames(1);
    EXPECT_EQ(World::Instance().routines().Count(), 0);
}

}  // namespace
