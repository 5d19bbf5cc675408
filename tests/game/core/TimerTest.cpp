// Timers at a steady 60 frames a second: when they end, when they call back, and what pause,
// delay, repeat, cancel and restart do; and how the driver walks its live list.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/Timer.h"
#include "game/core/TimerUpdate.h"
#include "tests/support/RuntimeFixture.h"

using namespace game;

namespace {

using Frames_ = std::vector<int>;

// The frames (counted from the one after the timer was added) in which each event ran.
struct Watch {
    std::int64_t base = 0;
    Frames_ ends, updates, cancels;
    int Now() const { return static_cast<int>(engine::Time::frameCount() - base); }
    void Attach(Timer& t) {
        t.OnEnd += engine::Handler<>(engine::HandlerId::Tagged(this, 1),
                                     [this] { ends.push_back(Now()); });
        t.OnUpdate += engine::Handler<>(engine::HandlerId::Tagged(this, 2),
                                        [this] { updates.push_back(Now()); });
        t.OnCancel += engine::Handler<>(engine::HandlerId::Tagged(this, 3),
                                        [this] { cancels.push_back(Now()); });
    }
    int UpdatesBetween(int from, int to) const {  // frames from..to, both included
        int n = 0;
        for (int f : updates)
            n += f >= from && f <= to;
        return n;
    }
};

class Timers : public testing_support::RuntimeFixture {
protected:
    // Frame sums in float may round the crossing into the frame before or after.
    static void ExpectAbout(const Frames_& got, const Frames_& want) {
        ASSERT_EQ(got.size(), want.size()) << ::testing::PrintToString(got);
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 1) << "end " << i;
    }
    std::shared_ptr<Timer> Add(std::shared_ptr<Timer> t, Watch& w) {
        w.Attach(*t);
        w.base = engine::Time::frameCount();
        TimerUpdate::Instance()->AddTimer(t);
        return t;
    }
};

TEST_F(Timers, EndFramesAtSixtyFramesASecond) {
    struct Case {
        const char* what;
        float duration;
        bool repeat;
        float delay;
        int pauseAfter, continueAfter;  // frame after which Pause / Continue is called; 0: never
        int frames;
        Frames_ ends;  // the frames in exact arithmetic; float sums may land one either side
        int quietFrom, quietTo;  // no update callback in these frames
    };
    const Case cases[] = {
        {"0.1 s once", 0.1f, false, 0, 0, 0, 30, {7}, 7, 30},
        {"1 s delay, 2 s", 2.0f, false, 1.0f, 0, 0, 240, {181}, 1, 60},
        {"2 s, paused 5 s after 1 s", 2.0f, false, 0, 60, 360, 480, {421}, 61, 360},
        // The delay is waited once; each later period starts in the frame the last one ended.
        {"1 s repeating, 0.5 s delay", 1.0f, true, 0.5f, 0, 0, 215, {91, 152, 213}, 1, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::ResetRuntime();
        Watch w;
        auto t = Add(std::make_shared<Timer>(c.duration, c.repeat, c.delay), w);
        for (int f = 1; f <= c.frames; ++f) {
            Frames(1);
            if (f == c.pauseAfter) t->Pause();
            if (f == c.continueAfter) t->Continue();
        }
        ExpectAbout(w.ends, c.ends);
        EXPECT_EQ(w.UpdatesBetween(c.quietFrom, c.quietTo), 0);
        EXPECT_FALSE(w.updates.empty());
        EXPECT_EQ(TimerUpdate::Contains(t.get()), c.repeat);
    }
}

TEST_F(Timers, ARepeatingTimerEndsAboutOnceASecondForAsLongAsItRuns) {
    Watch w;
    auto t = Add(std::make_shared<Timer>(1.0f, true), w);
    Frames(60 * 60);
    // Each period starts from the frame the last one ended in; the frame over is not carried.
    ASSERT_GE(w.ends.size(), 59u);
    ASSERT_LE(w.ends.size(), 60u);
    for (size_t i = 1; i < w.ends.size(); ++i) {
        EXPECT_GE(w.ends[i] - w.ends[i - 1], 60);
        EXPECT_LE(w.ends[i] - w.ends[i - 1], 61);
    }
    size_t ended = w.ends.size();
    t->Cancel();
    Frames(120);
    EXPECT_EQ(w.ends.size(), ended);
}

TEST_F(Timers, CancelSkipsTheEndAndRestartRunsTheOriginalDelayAndDurationAgain) {
    Watch w;
    auto t = Add(std::make_shared<Timer>(1.0f, false, 0.5f), w);
    Frames(40);
    t->Cancel();
    EXPECT_EQ(w.cancels, (Frames_{40}));
    EXPECT_FALSE(TimerUpdate::Contains(t.get()));
    Frames(200);
    EXPECT_TRUE(w.ends.empty());
    EXPECT_FLOAT_EQ(t->DelayTime, 0.5f);
    EXPECT_FLOAT_EQ(t->Duration, 1.0f);

    // Restart alone does not put the timer back in the list.
    t->Restart();
    Frames(120);
    EXPECT_TRUE(w.ends.empty());
    t->Restart();
    w.base = engine::Time::frameCount();
    w.updates.clear();
    TimerUpdate::Instance()->AddTimer(t);
    Frames(100);
    ExpectAbout(w.ends, {91});
    EXPECT_EQ(w.UpdatesBetween(1, 30), 0);
}

TEST_F(Timers, AddingARunningTimerWarnsAndLeavesItRunning) {
    Watch w;
    auto t = Add(std::make_shared<Timer>(0.5f), w);
    Frames(20);
    engine::LogCapture log;
    TimerUpdate::Instance()->AddTimer(t);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "已经添加此计时器，请勿重复添加"));
    EXPECT_EQ(TimerUpdate::Count(), 1);
    Frames(20);
    ExpectAbout(w.ends, {31});
}

TEST_F(Timers, ATimerAddedFromAnEndCallbackStartsAtOnce) {
    Watch first, second;
    float endedAt = -1;
    auto next = std::make_shared<Timer>(0.1f);
    auto t = std::make_shared<Timer>(0.1f, [&] {
        endedAt = engine::Time::time();
        second.Attach(*next);
        second.base = engine::Time::frameCount();
        TimerUpdate::Instance()->AddTimer(next);
    });
    Add(t, first);
    Frames(30);
    EXPECT_EQ(first.ends, (Frames_{7}));
    EXPECT_EQ(next->StartTime, endedAt);
    // The ended timer left the list after adding the new one, which slipped into its place:
    // the walk reaches it from the next frame, and it ends 0.1 s after it started.
    EXPECT_EQ(second.updates.front(), 1);
    EXPECT_EQ(second.ends, (Frames_{7}));
    EXPECT_EQ(TimerUpdate::Count(), 0);
}

TEST_F(Timers, TheWalkReadsTheLiveList) {
    // A and B are alike; when A ends and leaves the list, B slips into its place and waits for
    // the next frame, so it ends one frame later.
    Watch a, b, c;
    Add(std::make_shared<Timer>(0.1f), a);
    Add(std::make_shared<Timer>(0.1f), b);
    auto tc = Add(std::make_shared<Timer>(5.0f), c);
    Frames(10);
    EXPECT_EQ(a.ends, (Frames_{7}));
    EXPECT_EQ(b.ends, (Frames_{8}));
    EXPECT_EQ(TimerUpdate::Count(), 1);
    // A timer that cancels itself from its own update is safe to free there.
    tc->OnUpdate +=
        engine::Handler<>(engine::HandlerId::Tagged(&c, 9), [raw = tc.get()] { raw->Cancel(); });
    std::weak_ptr<Timer> gone = tc;
    tc.reset();
    Frames(1);
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(c.cancels.size(), 1u);
    EXPECT_EQ(TimerUpdate::Count(), 0);
}

TEST_F(Timers, RatioRunsFromOneToZeroAndPauseHoldsIt) {
    auto t = std::make_shared<Timer>(1.0f, [] {});
    TimerUpdate::Instance()->AddTimer(t);
    EXPECT_FLOAT_EQ(t->Ratio(), 1.0f);
    Frames(30);
    EXPECT_NEAR(t->Ratio(), 0.5f, 1e-4f);
    t->Pause();
    EXPECT_TRUE(t->IsPause);
    Frames(30);
    EXPECT_NEAR(t->Ratio(), 0.5f, 1e-4f);
    t->Reset();
    EXPECT_FALSE(t->IsPause);
    EXPECT_FALSE(TimerUpdate::Contains(t.get()));
}

}  // namespace
