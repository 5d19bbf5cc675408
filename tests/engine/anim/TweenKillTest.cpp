// Ending tweens early: by handle, by target, and by the target going away.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/anim/TweenManager.h"
#include "engine/anim/TweenShortcuts.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;

namespace {

// Checks what is left behind when a tween ends early, through its handle, through its target, or
// because the target is destroyed. The tests start tweens on new objects, mostly step time with
// Frames(count, seconds), and then read the changed values, the handles and the counters of
// TweenManager. Kill leaves the value where it is and skips the callback, while Kill(true) goes to
// the end value and runs the callback. Handles stay usable after their tween has ended: they
// report inactive, and calls on them change nothing.
class Marker : public Component {
public:
    float value = 0;
};

class TweenKill : public testing_support::RuntimeFixture {
protected:
    Transform* Make(const char* name = "t") {
        return World::Instance().CreateGameObject(name)->transform();
    }
};

TEST_F(TweenKill, KillStopsWhereItIsWithoutTheCallbackAndKillCompleteFinishesOnce) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    int aDone = 0, bDone = 0;
    Tween ta = DOLocalMoveX(a, 10, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++aDone; });
    Tween tb = DOLocalMoveX(b, 10, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++bDone; });
    // Linear over 1 s, so three frames of 0.1 s bring both to x = 3; a must stay there while b
    // jumps to 10.
    Frames(3, 0.1f);
    ta.Kill();
    tb.Kill(true);
    EXPECT_NEAR(a->localPosition().x, 3.0f, 1e-4f);
    EXPECT_EQ(b->localPosition().x, 10.0f);
    // The callback has already run when Kill(true) returns; no frame is needed in between.
    EXPECT_EQ(bDone, 1);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    tb.Kill(true);  // an ended tween ignores a second kill
    ta.Kill(true);
    // Two seconds, twice the duration: a tween that had survived its kill would reach 10 and raise
    // its counter here.
    Frames(20, 0.1f);
    EXPECT_EQ(aDone, 0);
    EXPECT_EQ(bDone, 1);
    EXPECT_NEAR(a->localPosition().x, 3.0f, 1e-4f);
}

TEST_F(TweenKill, KillCompleteBeforeTheFirstStepStillGoesFromTheStartToTheEnd) {
    Transform* a = Make();
    int done = 0;
    // No frame runs in this test, so the 3 s delay has not even begun to count when the kill
    // comes; the kill skips the delay as well as the move.
    DOLocalMoveX(a, 5, 1.0f).SetDelay(3).OnComplete([&] { ++done; }).Kill(true);
    EXPECT_EQ(a->localPosition().x, 5.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenKill, AnOldHandleNeverReachesTheTweenThatReusedItsSlot) {
    Transform* a = Make();
    Tween old = DOLocalMoveX(a, 1, 0.1f);
    // 0.2 s outlasts the 0.1 s tween, so its slot is free again and the handle is stale.
    Frames(2, 0.1f);
    EXPECT_FALSE(old.IsActive());
    const int pool = TweenManager::PoolSize();
    Tween fresh = DOLocalMoveX(a, 9, 1.0f);
    EXPECT_EQ(TweenManager::PoolSize(), pool);  // a slot used before
    old.Kill();
    // Were the stale handle to reach the reused slot, this would change the ease of fresh from its
    // default OutQuad to Linear, and the Kill above would have ended it.
    old.SetEase(Ease::Linear);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_EQ(fresh.ease(), Ease::OutQuad);
}

TEST_F(TweenKill, ACallbackMayKillOrStartTweensIncludingItsOwn) {
    Transform* a = Make();
    // Declared before the tween is made so that the callback can capture it by reference; by the
    // time the callback runs, the handle has been assigned.
    Tween self;
    int chained = 0;
    self = DOLocalMoveX(a, 1, 0.1f).OnComplete([&] {
        self.Kill(true);  // already finishing: nothing
        DOLocalMoveX(a, 2, 0.1f).OnComplete([&] { ++chained; });
    });
    Frames(1, 0.1f);
    // Exactly 1 shows that the tween started in the callback does not move in the frame that
    // started it; the next frame takes it to 2.
    EXPECT_EQ(a->localPosition().x, 1.0f);
    Frames(1, 0.1f);
    EXPECT_EQ(a->localPosition().x, 2.0f);
    EXPECT_EQ(chained, 1);
}

TEST_F(TweenKill, KillByTargetEndsOnlyThatTargetsTweens) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    DOLocalMoveX(a, 1, 1.0f);
    DOScale(a, 2.0f, 1.0f);
    DOLocalMoveX(b, 1, 1.0f);
    // The return value counts the tweens ended: the move and the scale of a make 2, and the one on
    // b stays active.
    EXPECT_EQ(TweenManager::Kill(a, true), 2);
    EXPECT_EQ(a->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(TweenManager::ActiveCount(), 1);
    // A tween that a completing one starts on the same target is not part of the kill.
    DOLocalMoveX(a, 5, 1.0f).OnComplete([a] { DOLocalMoveX(a, 0, 1.0f); });
    EXPECT_EQ(DOKill(a, true), 1);
    // The tween on b and the one that the callback has just started on a.
    EXPECT_EQ(TweenManager::ActiveCount(), 2);
}

// A tween dies with its target, whenever in the frame the target goes, and never touches freed
// memory (the sanitizer build checks that).
TEST_F(TweenKill, TweensDieWithTheirTargetsObjectOrComponent) {
    auto& world = World::Instance();
    GameObject* bare = world.CreateGameObject("bare");  // a transform and nothing else
    GameObject* parent = world.CreateGameObject("parent");
    GameObject* child = world.CreateGameObject("child", parent->transform());
    GameObject* holder = world.CreateGameObject("holder");
    Marker* marker = holder->AddComponent<Marker>();
    int done = 0;
    auto count = [&] { ++done; };
    Tween t1 = DOLocalMoveX(bare->transform(), 10, 1.0f).OnComplete(count);
    Tween t2 = DOShakePosition(child->transform(), 1.0f).OnComplete(count);
    // Both functions dereference marker, so a single step after the component is freed would touch
    // dead memory; the tween is tied to marker to prevent that.
    Tween t3 = DOFloat(
                   marker, [marker] { return marker->value; },
                   [marker](float v) { marker->value = v; }, 1.0f, 1.0f)
                   .OnComplete(count);
    // Lets all three tweens start moving before their targets go, so it is running tweens that
    // have to be ended.
    Frames(2, 0.1f);
    world.Destroy(bare);                             // deferred: gone at the end of the frame
    world.DestroyImmediate(parent);                  // gone now, with its child
    world.Destroy(static_cast<Component*>(marker));  // only the component
    // Only t2 can be checked before the next frame: its target is freed at once, the other two
    // targets at the end of the frame.
    EXPECT_FALSE(t2.IsActive());
    // Longer than any of the durations, so a survivor would have completed and raised done.
    Frames(20, 0.1f);
    EXPECT_FALSE(t1.IsActive());
    EXPECT_FALSE(t3.IsActive());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
    // Compares the pointer without reading through it, since marker is freed by now.
    EXPECT_NE(holder->GetComponent<Marker>(), marker);
}

}  // namespace

namespace {

TEST_F(TweenKill, ATweenFollowsTheTargetItWasLastGiven) {
    auto& world = World::Instance();
    Marker* first = world.CreateGameObject("first")->AddComponent<Marker>();
    Marker* second = world.CreateGameObject("second")->AddComponent<Marker>();
    float v = 0;
    // The values live in v, not in either component, so the target given last decides the lifetime
    // and nothing else.
    Tween t = TweenManager::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 10.0f, first);
    t.SetTarget(second);
    // The tween must no longer depend on first; if SetTarget added a target instead of replacing
    // it, the tween would end here.
    world.DestroyImmediate(first->gameObject());
    Frames(1, 0.1f);
    EXPECT_TRUE(t.IsActive());
    world.DestroyImmediate(second->gameObject());
    // Inactive at once, with no frame in between, because the destruction is immediate.
    EXPECT_FALSE(t.IsActive());
    Frames(1, 0.1f);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenKill, EndValuesThatAreNotNumbersAreRefusedAndMoveNothing) {
    Transform* a = Make();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    LogCapture log;
    float v = 1;
    // Only the second point is bad, so checking the first point alone would let this path through.
    const std::vector<Vector3> path{{1, 1, 1}, {nan, 0, 0}};
    // Each call carries one NaN or infinity in a different kind of argument: a vector, a single
    // axis, angles, a path, a shake strength and a plain float.
    Tween refused[] = {
        DOLocalMove(a, {nan, 0, 0}, 1),
        DOMoveY(a, inf, 1),
        DORotate(a, {0, nan, 0}, 1),
        DOPath(a, path, 1),
        DOShakePosition(a, 1, nan),
        TweenManager::To([&] { return v; }, [&](float x) { v = x; }, nan, 1),
    };
    for (const Tween& t : refused)
        EXPECT_FALSE(t.IsActive());
    Frames(5, 0.1f);
    EXPECT_EQ(a->localPosition(), Vector3::zero());
    EXPECT_EQ(v, 1.0f);
    // One message for each of the six refused calls; the capture has to exist before the calls are
    // made.
    EXPECT_EQ(log.Count("Tween: refused an end value that is not a number"), 6);
}

}  // namespace
