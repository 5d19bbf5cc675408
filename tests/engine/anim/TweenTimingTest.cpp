// When tweens move, on which clock, with which curve, and what their completion does.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/TweenManager.h"
#include "engine/anim/TweenShortcuts.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;

namespace {

// Starts a move from its Update on a chosen frame, as game code does.
class Mover : public Component {
public:
    // Compared with the frame count for equality, so the move starts once; set it before that
    // frame runs.
    int startOnFrame = 0;
    void Update() override {
        if (Time::frameCount() == startOnFrame)
            DOLocalMoveX(transform(), 1, 0.5f).SetEase(Ease::Linear);
    }
};

class TweenTiming : public testing_support::RuntimeFixture {
protected:
    Transform* Make(const char* name = "t") {
        return World::Instance().CreateGameObject(name)->transform();
    }
    // Frames of 0.1 s make the arithmetic exact enough to count.
    static void Tenths(int n) { Frames(n, 0.1f); }
};

TEST_F(TweenTiming, UnscaledTweensRunWhileTimeIsStoppedAndScaledOnesWait) {
    Transform* ui = Make("ui");
    Transform* world = Make("world");
    int uiDone = 0, worldDone = 0;
    // SetUpdate(true) puts this tween on unscaled time; the one on world keeps the default, scaled
    // time.
    DOLocalMove(ui, {10, 0, 0}, 0.5f).SetEase(Ease::Linear).SetUpdate(true).OnComplete([&] {
        ++uiDone;
    });
    DOLocalMove(world, {10, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++worldDone; });
    Time::SetTimeScale(0);
    Tenths(2);
    // 0.2 s of 0.5 s is 40 percent of the way to 10.
    EXPECT_NEAR(ui->localPosition().x, 4.0f, 1e-4f);
    EXPECT_EQ(world->localPosition().x, 0.0f);
    // Makes 0.6 s in all, one frame past the end, so a callback that ran twice would show in
    // uiDone.
    Tenths(4);
    EXPECT_EQ(ui->localPosition(), Vector3(10, 0, 0));
    EXPECT_EQ(uiDone, 1);
    EXPECT_EQ(worldDone, 0);
    EXPECT_EQ(world->localPosition().x, 0.0f);

    Time::SetTimeScale(1);
    // The scaled tween made no progress while time stood still, so it needs its whole 0.5 s from
    // here.
    Tenths(6);
    EXPECT_EQ(world->localPosition(), Vector3(10, 0, 0));
    EXPECT_EQ(worldDone, 1);
    EXPECT_EQ(uiDone, 1);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTiming, DelayWaitsOnTheTweensOwnClockAndTheStartIsReadWhenItEnds) {
    Transform* t = Make();
    Tween tw = DOLocalMove(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Time::SetTimeScale(2);  // scaled: 0.2 s of game time per frame
    Frames(1, 0.1f);
    t->SetLocalPosition({4, 0, 0});  // moved by someone else while the tween waits
    Frames(1, 0.1f);                 // 0.4 s: still waiting
    EXPECT_EQ(t->localPosition().x, 4.0f);
    Frames(2, 0.1f);  // 0.8 s: 0.3 s into the move, which starts from 4
    EXPECT_NEAR(t->localPosition().x, 4.0f + 6.0f * 0.3f, 1e-4f);
    EXPECT_TRUE(tw.IsActive());
    // Brings the game time to 1.6 s, past the 0.5 s delay and the 1 s move together.
    Frames(4, 0.1f);
    EXPECT_EQ(t->localPosition().x, 10.0f);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTiming, EasesBendTheWayButNotTheEnds) {
    struct Case {
        Ease ease;
        float half;
    };
    // At one half, OutQuad gives 1 - 0.5 * 0.5 = 0.75 and InQuad gives 0.5 * 0.5 = 0.25.
    for (Case c : {Case{Ease::Linear, 0.5f}, Case{Ease::OutQuad, 0.75f}, Case{Ease::InQuad, 0.25f},
                   Case{Ease::InOutQuad, 0.5f}}) {
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 0.5f), c.half);
        // The ends are compared exactly: a curve that missed 0 or 1 by a rounding error would
        // leave values slightly off their start or target.
        EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
    }
    // The default is the out-quadratic curve.
    float v = 0;
    Tween tw = TweenManager::To([&] { return v; }, [&](float x) { v = x; }, 100.0f, 1.0f);
    EXPECT_EQ(tw.ease(), Ease::OutQuad);
    Tenths(5);
    // Half the time on the default curve gives 0.75 of 100; a linear tween would stand at 50.
    EXPECT_NEAR(v, 75.0f, 1e-3f);
}

TEST_F(TweenTiming, OneAxisMovesLeaveTheOtherAxesToWhoeverElseMovesThem) {
    Transform* t = Make();
    DOMoveY(t, 0.0f, 1.0f).SetEase(Ease::Linear);
    t->SetPosition({0, -8, 0});
    for (int i = 1; i <= 10; ++i) {
        Vector3 p = t->position();
        // Writes back the y that the tween set last and moves only x and z. Ten steps give x = 10
        // and z = 20; a tween that wrote a whole stored position would undo these steps.
        t->SetPosition({p.x + 1, p.y, p.z + 2});  // a walker moving on the ground
        Frames(1, 0.1f);
    }
    EXPECT_NEAR(t->position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(t->position().z, 20.0f, 1e-4f);
    EXPECT_EQ(t->position().y, 0.0f);
}

TEST_F(TweenTiming, RotationsScalesAndWorldMovesReachTheirEnds) {
    Transform* parent = Make("parent");
    // The offset and the scale make world and local positions differ: world (1, 2, 3) is local
    // (-49.5, 1, 1.5) under this parent, so a move that mixed the two up would miss.
    parent->SetPosition({100, 0, 0});
    parent->SetLocalScale({2, 2, 2});
    Transform* child = World::Instance().CreateGameObject("child", parent)->transform();
    DOMove(child, {1, 2, 3}, 0.3f);
    DOScale(child, 0.0f, 0.3f);
    Transform* spinner = Make("spinner");
    DORotate(spinner, {0, 90, 0}, 0.3f);
    Transform* wheel = Make("wheel");
    // FastBeyond360 keeps the full -720 degrees; taken as the shortest rotation, it would be no
    // turn at all.
    DOLocalRotate(wheel, {0, 0, -720}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Tenths(5);
    EXPECT_NEAR(Vector3::Distance(child->position(), {1, 2, 3}), 0.0f, 1e-4f);
    EXPECT_EQ(child->localScale(), Vector3::zero());
    EXPECT_NEAR(Quaternion::Angle(spinner->rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.01f);
    // Half way a two-turn spin has turned a whole turn and stands where it began.
    EXPECT_NEAR(Quaternion::Angle(wheel->localRotation(), Quaternion::identity()), 0.0f, 0.05f);
    // 0.6 of -720 is -432 degrees, one whole turn and -72 more.
    Tenths(1);
    EXPECT_NEAR(Quaternion::Angle(wheel->localRotation(), Quaternion::Euler(0, 0, -72)), 0.0f,
                0.05f);
}

TEST_F(TweenTiming, ValueTweensOfEveryKindReadTheirStartFromTheGetter) {
    float f = 1;
    Vector2 v2{1, 1};
    Color c = Color::white();
    float fill = 0.9f;
    TweenManager::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{3, -1}, 0.2f)
        .SetEase(Ease::Linear);
    // A null target ties the tween to no object and it still runs; the captured locals have to
    // outlive it.
    DOFloat(
        nullptr, [&] { return f; }, [&](float x) { f = x; }, 3.0f, 0.2f)
        .SetEase(Ease::Linear);
    DOFadeColor(
        nullptr, [&] { return c; }, [&](Color x) { c = x; }, 0.0f, 0.2f)
        .SetEase(Ease::Linear);
    DOFillAmount(
        nullptr, [&] { return fill; }, [&](float x) { fill = x; }, 7.0f, 0.2f)
        .SetEase(Ease::Linear);
    // Half of 0.2 s, so each value stands midway: f between 1 and 3, v2 between (1, 1) and (3,
    // -1), alpha between 1 and 0.
    Tenths(1);
    EXPECT_NEAR(f, 2.0f, 1e-5f);
    EXPECT_NEAR(v2.x, 2.0f, 1e-5f);
    EXPECT_NEAR(v2.y, 0.0f, 1e-5f);
    EXPECT_NEAR(c.a, 0.5f, 1e-5f);
    EXPECT_EQ(c.r, 1.0f);
    // The end value 7 is cut to 1 before the tween runs, so half way from 0.9 is 0.95 and not
    // 3.95.
    EXPECT_NEAR(fill, 0.95f, 1e-5f);  // a fill never goes beyond full
    Tenths(2);
    EXPECT_EQ(f, 3.0f);
    EXPECT_EQ(c, Color(1, 1, 1, 0));
    EXPECT_EQ(fill, 1.0f);
}

TEST_F(TweenTiming, ATweenStartedInUpdateMovesInThatSameFrame) {
    Mover* m = World::Instance().CreateGameObject("mover")->AddComponent<Mover>();
    m->startOnFrame = 3;
    Tenths(2);
    EXPECT_EQ(m->transform()->localPosition().x, 0.0f);
    Tenths(1);
    // Tweens step after Update within a frame, so the new move already has 0.1 s of its 0.5 s.
    EXPECT_NEAR(m->transform()->localPosition().x, 0.2f, 1e-5f);
    Tenths(4);
    EXPECT_EQ(m->transform()->localPosition().x, 1.0f);
}

TEST_F(TweenTiming, PooledSlotsAreReusedOnceTweensEnd) {
    Transform* t = Make();
    int pool = 0;
    for (int round = 0; round < 3; ++round) {
        // Taken after the first round, when the pool has grown to what fifty tweens at a time
        // need; later rounds must not enlarge it.
        if (round == 1) pool = TweenManager::PoolSize();
        for (int i = 0; i < 50; ++i)
            DOLocalMoveX(t, float(i), 0.1f);
        // Outlasts the 0.1 s tweens, so every slot is free before the next round asks for fifty.
        Tenths(2);
        EXPECT_EQ(TweenManager::ActiveCount(), 0);
    }
    EXPECT_GE(pool, 50);
    EXPECT_EQ(TweenManager::PoolSize(), pool);
}

}  // namespace
