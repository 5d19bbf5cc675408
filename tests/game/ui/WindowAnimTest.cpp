// How windows come in and go out: each animation's start and end state, the hooks around it,
// its running on unscaled time, and an open that interrupts a close.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/game/ui/WindowTestSupport.h"

using namespace window_test;
using engine::Vector3;

namespace {

class WindowAnim : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_NE(MakeRoot(), nullptr);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        WindowTest::TearDown();
    }
    static float Alpha(game::BaseWindow* w) { return w->canvasGroup->alpha; }
    static Vector3 Pos(game::BaseWindow* w) { return w->transform()->localPosition(); }
    static float ScaleX(game::BaseWindow* w) { return w->transform()->localScale().x; }
};

TEST_F(WindowAnim, PositionOpenRunsFromDefaultToOpenPosWhileTheGameIsPaused) {
    WriteDialog("DialogA", R"("animType": "Position", "animTime": 0.5,
        "defaultPos": [0, -1500, 0], "openPos": [0, 40, 0])");
    engine::Time::SetTimeScale(0);
    mgr().OpenWindow<DialogA>();
    DialogA* a = DialogA::Instance();
    EXPECT_EQ(Pos(a), Vector3(0, -1500, 0));
    EXPECT_EQ(hooks(), (Strings{"DialogA.InitCtrl", "DialogA.OnPreOpen", "DialogA.InitMsg"}))
        << "the buttons and OnOpen wait for the animation";

    Frames(15, 1.0f / 60);  // a quarter second: halfway, linearly
    EXPECT_EQ(engine::Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Pos(a).y, -730, 1.0f);
    EXPECT_EQ(std::count(hooks().begin(), hooks().end(), "DialogA.OnOpen"), 0);

    Frames(16, 1.0f / 60);
    EXPECT_EQ(Pos(a), Vector3(0, 40, 0));
    EXPECT_EQ(hooks(), (Strings{"DialogA.InitCtrl", "DialogA.OnPreOpen", "DialogA.InitMsg",
                                "DialogA.InitBtn", "DialogA.OnOpen"}));
}

TEST_F(WindowAnim, EachKindStartsAndEndsWhereItShould) {
    struct Case {
        const char* kind;
        float startAlpha, startScale;  // just after the open call
        float endAlpha, endScale;      // after the close animation (window hidden)
    };
    const Case cases[] = {
        {"Scale", 1, 0, 1, 0},
        {"Alpha", 0, 1, 0, 1},
        {"ScaleAndAlpha", 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        engine::ResetRuntime();
        game::RegisterGameComponents();
        engine::Resources::SetRoot(tempDir);
        ASSERT_NE(MakeRoot(), nullptr);
        WriteDialog("DialogA", std::string(R"("animTime": 0.2, "animType": ")") + k.kind +
                                   R"(", "closeAnimType": ")" + k.kind + "\"");
        mgr().OpenWindow<DialogA>();
        DialogA* a = DialogA::Instance();
        EXPECT_FLOAT_EQ(Alpha(a), k.startAlpha);
        EXPECT_FLOAT_EQ(ScaleX(a), k.startScale);
        Frames(13);
        EXPECT_FLOAT_EQ(Alpha(a), 1);
        EXPECT_FLOAT_EQ(ScaleX(a), 1);

        hooks().clear();
        mgr().CloseWindow<DialogA>();
        EXPECT_EQ(hooks(), (Strings{"DialogA.ClearMsg", "DialogA.OnPreClose"}));
        EXPECT_TRUE(a->gameObject()->activeSelf()) << "visible while it goes";
        Frames(13);
        EXPECT_EQ(hooks().back(), "DialogA.OnClose");
        EXPECT_FALSE(a->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(Alpha(a), k.endAlpha);
        EXPECT_FLOAT_EQ(ScaleX(a), k.endScale);

        // The next open starts from the resting state again, whatever the close left.
        mgr().OpenWindow<DialogA>();
        Frames(13);
        EXPECT_FLOAT_EQ(Alpha(a), 1);
        EXPECT_FLOAT_EQ(ScaleX(a), 1);
    }
}

TEST_F(WindowAnim, PositionCloseGoesBackToDefaultPos) {
    WriteDialog("DialogA", R"("closeAnimType": "Position", "animTime": 0.3,
        "defaultPos": [900, 0, 0], "openPos": [0, 0, 0])");
    mgr().OpenWindow<DialogA>();
    DialogA* a = DialogA::Instance();
    EXPECT_EQ(Pos(a), Vector3(0, 0, 0));
    mgr().CloseWindow<DialogA>();
    Frames(19);
    EXPECT_EQ(Pos(a), Vector3(900, 0, 0));
    EXPECT_FALSE(a->gameObject()->activeSelf());
}

TEST_F(WindowAnim, OpeningDuringTheCloseAnimationCancelsTheClose) {
    // The close fades as well as shrinks; the open only grows, so a fade left over from the
    // close would leave an open window invisible.
    WriteDialog("DialogA", R"("animType": "Scale", "closeAnimType": "ScaleAndAlpha",
        "animTime": 0.4)");
    mgr().OpenWindow<DialogA>();
    DialogA* a = DialogA::Instance();
    Frames(30);
    mgr().CloseWindow<DialogA>();
    Frames(6);  // partway out
    EXPECT_LT(Alpha(a), 1);
    hooks().clear();
    mgr().OpenWindow<DialogA>();
    Frames(30);
    EXPECT_EQ(std::count(hooks().begin(), hooks().end(), "DialogA.OnClose"), 0);
    EXPECT_TRUE(a->gameObject()->activeInHierarchy());
    EXPECT_TRUE(a->hasOpen);
    // Neither the close's scale nor its fade is left to pull the window out again.
    EXPECT_FLOAT_EQ(ScaleX(a), 1);
    EXPECT_FLOAT_EQ(Alpha(a), 1);
    EXPECT_EQ(hooks().back(), "DialogA.OnOpen");
}

TEST_F(WindowAnim, CustomOpensAndClosesAtOnceAndSaysItIsNotImplemented) {
    WriteDialog("DialogA", R"("animType": "Custom", "closeAnimType": "Custom")");
    engine::LogCapture log;
    mgr().OpenWindow<DialogA>();
    EXPECT_EQ(hooks(), (Strings{"DialogA.InitCtrl", "DialogA.OnPreOpen", "DialogA.InitMsg",
                                "DialogA.OnOpen", "DialogA.InitBtn"}));
    mgr().CloseWindow<DialogA>();
    EXPECT_EQ(hooks().back(), "DialogA.OnClose");
    EXPECT_FALSE(DialogA::Instance()->gameObject()->activeSelf());
    EXPECT_EQ(log.Count("未实现"), 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "未实现"));
}

}  // namespace
