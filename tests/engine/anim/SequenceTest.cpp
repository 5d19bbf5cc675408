// Sequences: the order parts run in, waits, callbacks, nesting, and ending early.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/TweenManager.h"
#include "engine/anim/TweenShortcuts.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;

namespace {

// Callbacks made by Note write their label to log, so a test can compare the exact order in which
// parts ended and callbacks ran.
class Sequences : public testing_support::RuntimeFixture {
protected:
    Transform* Make(const char* name = "t") {
        return World::Instance().CreateGameObject(name)->transform();
    }
    std::vector<std::string> log;
    std::function<void()> Note(std::string s) {
        // The label is captured by value because the callback runs long after Note has returned;
        // this is captured for the log, so callbacks must not run once the fixture is gone.
        return [this, s] { log.push_back(s); };
    }
};

TEST_F(Sequences, PartsRunInTimelineOrderAndEachStartsWhereThePreviousEnded) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    Sequence s = Sequence::Create();
    s.Append(DOLocalMoveX(a, 10, 0.5f).SetEase(Ease::Linear).OnComplete(Note("a1")))
        .Join(DOLocalMoveY(b, 1, 0.2f).OnComplete(Note("b")))
        .AppendInterval(0.3f)
        .AppendCallback(Note("call"))
        .Append(DOLocalMoveX(a, 0, 0.5f).SetEase(Ease::Linear).OnComplete(Note("a2")))
        .OnComplete(Note("seq"));
    // The first move and the joined one both start at 0, and the longer ends at 0.5. The wait
    // lasts to 0.8, where the callback sits, and the second move ends at 1.3.
    EXPECT_NEAR(s.Duration(), 1.3f, 1e-5f);
    Frames(3, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    // 0.3 s of 0.5 s on the way to 10. The joined tween ended at 0.2 and is logged already.
    EXPECT_NEAR(a->localPosition().x, 6.0f, 1e-4f);
    Frames(5, 0.1f);  // 0.8 s: the wait is over, the callback has run
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a1", "call"}));
    Frames(2, 0.1f);  // 1.0 s: the second move has gone 0.2 s from 10 back towards 0
    // The second move starts from 10, where the first left the object, and not from the 0 it had
    // when the tween was made: 10 - 10 * 0.2 / 0.5 = 6.
    EXPECT_NEAR(a->localPosition().x, 6.0f, 1e-3f);
    Frames(4, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a1", "call", "a2", "seq"}));
    EXPECT_EQ(a->localPosition().x, 0.0f);
    // A finished sequence ends by itself and leaves nothing behind in the manager.
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(Sequences, AFrameThatJumpsOverSeveralPartsStillRunsThemInOrder) {
    Transform* a = Make();
    Sequence s = Sequence::Create();
    s.Append(DOLocalMoveX(a, 1, 0.1f).OnComplete(Note("1")))
        .InsertCallback(0.15f, Note("at 0.15"))
        .Append(DOLocalMoveX(a, 2, 0.1f).OnComplete(Note("2")))
        .Insert(0.0f, DOScale(a, 3.0f, 0.05f).OnComplete(Note("scale")));
    Frames(1, 1.0f / 3.0f);  // the longest frame there is
    // Order follows time and not the order of adding: the scale was added last but ends at 0.05 s,
    // before the first move at 0.1 and the callback at 0.15.
    EXPECT_EQ(log, (std::vector<std::string>{"scale", "1", "at 0.15", "2"}));
    EXPECT_EQ(a->localPosition().x, 2.0f);
}

TEST_F(Sequences, RunOnTheirOwnClockWithDelayAndNestedSequences) {
    float volume = 1;
    auto get = [&] { return volume; };
    auto set = [&](float v) { volume = v; };
    Sequence inner = Sequence::Create();
    inner.AppendCallback(Note("inner start"))
        .AppendInterval(0.2f)
        .AppendCallback(Note("inner end"));
    Sequence s = Sequence::Create();
    s.Append(DOFade(nullptr, get, set, 0.0f, 0.2f).SetEase(Ease::Linear).OnComplete(Note("down")))
        .Append(inner)
        .Append(DOFade(nullptr, get, set, 1.0f, 0.2f).SetEase(Ease::Linear))
        .SetDelay(0.1f)
        .SetUpdate(true);
    // SetUpdate(true) puts the sequence, with the parts and the sequence nested in it, on unscaled
    // time, so it has to run although the game stands still.
    Time::SetTimeScale(0);
    Frames(2, 0.1f);
    // 0.1 s of the 0.2 s went to the delay, so the fade down is half way.
    EXPECT_NEAR(volume, 0.5f, 1e-5f);
    Frames(1, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "inner start"}));
    // Now at 0.6 s: the nested sequence ran from 0.3 to 0.5, and the fade up has gone half way
    // from the 0 it found when it started.
    Frames(3, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "inner start", "inner end"}));
    EXPECT_NEAR(volume, 0.5f, 1e-5f);
    Frames(1, 0.1f);
    EXPECT_EQ(volume, 1.0f);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(Sequences, KillingASequenceStopsItsPartsAndKillCompleteRunsThemAllInOrder) {
    Transform* a = Make("a");
    Sequence s1 = Sequence::Create();
    s1.Append(DOLocalMoveX(a, 1, 1.0f).OnComplete(Note("x"))).AppendCallback(Note("cb"));
    Frames(2, 0.1f);
    s1.Kill();
    float x = a->localPosition().x;
    // Two seconds are longer than the move had left, so a part still running would show up in the
    // position or the log.
    Frames(20, 0.1f);
    EXPECT_EQ(a->localPosition().x, x);
    EXPECT_TRUE(log.empty());

    Transform* b = Make("b");
    Sequence s2 = Sequence::Create();
    s2.Append(DOLocalMoveX(b, 1, 1.0f).OnComplete(Note("x")))
        .AppendCallback(Note("cb"))
        .Append(DOLocalMoveY(b, 2, 1.0f))
        .OnComplete(Note("seq"));
    Frames(2, 0.1f);
    // Completing runs through the parts not yet started as well: the move along y never began, yet
    // y ends at 2. It has no callback, hence three entries in the log.
    s2.Kill(true);
    EXPECT_EQ(log, (std::vector<std::string>{"x", "cb", "seq"}));
    EXPECT_EQ(b->localPosition(), Vector3(1, 2, 0));
}

TEST_F(Sequences, ATweenThatAlreadyRunsOrBelongsElsewhereIsRefused) {
    Transform* a = Make();
    Tween running = DOLocalMoveX(a, 1, 1.0f);
    Frames(1, 0.1f);
    Sequence s = Sequence::Create();
    s.Append(running);
    // A refused tween adds no time, so the duration shows whether an Append was accepted.
    EXPECT_EQ(s.Duration(), 0.0f);
    Tween t = DOScale(a, 2.0f, 0.5f);
    Sequence other = Sequence::Create();
    s.Append(t);
    // The tween has not started, but it already belongs to s; two owners would drive it twice.
    other.Append(t);
    EXPECT_EQ(s.Duration(), 0.5f);
    EXPECT_EQ(other.Duration(), 0.0f);
    Frames(1, 0.1f);
    s.AppendInterval(5);  // too late: it has started
    EXPECT_EQ(s.Duration(), 0.5f);
}

TEST_F(Sequences, APartWhoseTargetDiesIsSkippedAndTheRestGoesOn) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    Sequence s = Sequence::Create();
    s.Append(DOLocalMoveX(a, 1, 0.5f).OnComplete(Note("a")))
        .Append(DOLocalMoveX(b, 1, 0.5f).OnComplete(Note("b")));
    Frames(2, 0.1f);
    World::Instance().Destroy(a->gameObject());
    // The part of a was cut off at 0.2 s and its callback must not run. Ten more frames reach 1.2
    // s, past the sequence's full second, so b's part has ended and the sequence with it.
    Frames(10, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    EXPECT_FALSE(s.IsActive());
}

}  // namespace
