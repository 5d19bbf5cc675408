// Delayed calls: made in the very frame a one-shot timer of the same time would end (scaled time
// and pauses included), dropped with their owner, able to schedule more, and gone with an owner
// that is destroyed.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/DelayedCalls.h"
#include "game/core/Timer.h"
#include "game/core/TimerUpdate.h"
#include "tests/support/RuntimeFixture.h"

using namespace game;

namespace {

int Now() {
    return static_cast<int>(engine::Time::frameCount());
}

// Schedules in its own name and takes its calls with it when it goes.
class Owner : public engine::Component {
public:
    ~Owner() override { DelayedCalls::Cancel(this); }
    void Later(float seconds, int* made) {
        DelayedCalls::After(seconds, this, [this, made] { *made = ++calls; });
    }
    int calls = 0;
};

class DelayedCallsTest : public testing_support::RuntimeFixture {};

TEST_F(DelayedCallsTest, ACallIsMadeInTheFrameAOneShotTimerOfTheSameTimeEnds) {
    struct Case {
        float seconds;
        float scale;      // time scale throughout
        int pauseFrames;  // frames at time scale 0 from the 10th on
    };
    const Case cases[] = {{0.0f, 1, 0},    {0.1f, 1, 0}, {0.5f, 1, 0},  {1.0f, 1, 0},  {2.5f, 1, 0},
                          {1.0f, 0.5f, 0}, {1.0f, 2, 0}, {1.0f, 1, 30}, {0.05f, 1, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.seconds << " s at " << c.scale << ", paused " << c.pauseFrames);
        // A timer and a call of the same time, scheduled together, each after a timer of half
        // the time (whose end lets the entry after it slip a frame, as the walk goes by
        // position): they end in the same frame. A long timer between them takes the slip
        // the timer's own end gives the entry after it.
        engine::Time::SetTimeScale(c.scale);
        const int start = Now();
        int timerEnd = -1, callEnd = -1;
        auto longOne = std::make_shared<Timer>(100.0f, [] {});
        for (bool asCall : {false, true}) {
            if (asCall) TimerUpdate::Instance()->AddTimer(longOne);
            TimerUpdate::Instance()->AddTimer(std::make_shared<Timer>(c.seconds * 0.5f, [] {}));
            if (asCall)
                DelayedCalls::After(c.seconds, nullptr, [&callEnd] { callEnd = Now(); });
            else
                TimerUpdate::Instance()->AddTimer(
                    std::make_shared<Timer>(c.seconds, [&timerEnd] { timerEnd = Now(); }));
        }
        for (int f = 0; f < 400 && (timerEnd < 0 || callEnd < 0); ++f) {
            if (f == 10) engine::Time::SetTimeScale(c.pauseFrames > 0 ? 0.0f : c.scale);
            if (f == 10 + c.pauseFrames) engine::Time::SetTimeScale(c.scale);
            Frames(1);
        }
        engine::Time::SetTimeScale(1);
        longOne->Cancel();
        Frames(1);
        ASSERT_GE(timerEnd, 0);
        EXPECT_EQ(callEnd, timerEnd);
        const int call = callEnd - start;
        const bool pausedFirst = c.pauseFrames > 0 && c.seconds * 60.0f / c.scale > 10.0f;
        const int expected =
            static_cast<int>(c.seconds * 60.0f / c.scale) + 1 + (pausedFirst ? c.pauseFrames : 0);
        EXPECT_NEAR(call, expected, 2);
        EXPECT_EQ(DelayedCalls::Count(), 0) << "made calls leave the list";
        EXPECT_EQ(TimerUpdate::Count(), 0);
    }
}

TEST_F(DelayedCallsTest, CancelDropsTheOwnersCallsOnlyAlsoFromACallInTheSameFrame) {
    int a = 0, b = 0, c = 0;
    int tokenA = 0, tokenB = 0;
    DelayedCalls::After(0.5f, &tokenA, [&a] { ++a; });
    DelayedCalls::After(1.0f, &tokenA, [&a] { ++a; });
    DelayedCalls::After(1.0f, &tokenB, [&b] { ++b; });
    EXPECT_EQ(DelayedCalls::Count(&tokenA), 2);
    DelayedCalls::Cancel(&tokenA);
    EXPECT_EQ(DelayedCalls::Count(&tokenA), 0);
    EXPECT_EQ(DelayedCalls::Count(&tokenB), 1);
    Frames(70);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);

    // Calls due in the same frame: the first cancels the next one, which is not made, and one
    // waiting before it; a live one after them is made all the same.
    DelayedCalls::After(2.0f, &tokenB, [&b] { ++b; });
    DelayedCalls::After(0.5f, &tokenA, [&tokenA, &tokenB] {
        DelayedCalls::Cancel(&tokenA);
        DelayedCalls::Cancel(&tokenB);
    });
    DelayedCalls::After(0.5f, &tokenB, [&b] { ++b; });
    DelayedCalls::After(0.5f, &c, [&c] { ++c; });
    Frames(200);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(DelayedCalls::Count(), 0);
}

TEST_F(DelayedCallsTest, ACallSchedulesTheNextAndItsOwnNumberStaysTrue) {
    // A chain of calls, each scheduling the next one a tenth of a second on: as a timer added
    // from a timer's end does, each starts counting at once, in the frame it was scheduled.
    std::vector<int> frames;
    struct Chain {
        std::vector<int>* frames;
        int left;
        void operator()() const {
            frames->push_back(Now());
            if (left > 0) DelayedCalls::After(0.1f, nullptr, Chain{frames, left - 1});
        }
    };
    const int start = Now();
    DelayedCalls::After(0.1f, nullptr, Chain{&frames, 4});
    // And a call made at once from a call, in the same walk.
    int same = -1, outer = -1;
    DelayedCalls::After(0.2f, nullptr, [&same, &outer] {
        outer = Now();
        DelayedCalls::After(0.0f, nullptr, [&same] { same = Now(); });
    });
    Frames(60);
    ASSERT_EQ(frames.size(), 5u);
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_NEAR(frames[i] - (i == 0 ? start + 1 : frames[i - 1]), 6, 1) << "call " << i;
    EXPECT_EQ(same, outer);
    EXPECT_EQ(DelayedCalls::Count(), 0);
    EXPECT_EQ(TimerUpdate::Count(), 0) << "delayed calls are not counted as timers";
}

TEST_F(DelayedCallsTest, AnOwnerDestroyedBeforeItsCallsTakesThemWithIt) {
    engine::World& world = engine::World::Instance();
    Owner* gone = world.CreateGameObject("Gone")->AddComponent<Owner>();
    Owner* stays = world.CreateGameObject("Stays")->AddComponent<Owner>();
    int goneMade = 0, staysMade = 0;
    gone->Later(0.5f, &goneMade);
    gone->Later(1.0f, &goneMade);
    stays->Later(1.0f, &staysMade);
    Frames(10);
    world.Destroy(gone->gameObject());
    Frames(1);
    EXPECT_EQ(DelayedCalls::Count(gone), 0);
    Frames(90);  // the sanitizer build would catch a call on the freed owner
    EXPECT_EQ(goneMade, 0);
    EXPECT_EQ(staysMade, 1);
}

}  // namespace
