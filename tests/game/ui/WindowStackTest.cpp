// Which windows are open and visible as windows open and close over each other: cover and
// recover, main windows that stay visible, repeated opens and closes, and closing by group.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/ui/WindowTestSupport.h"

using namespace window_test;
using game::BaseWindow;

namespace {

class WindowStack : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        root = MakeRoot();
        ASSERT_NE(root, nullptr);
        WriteDialog("DialogA", R"("group": 0)");
        WriteDialog("DialogB", R"("group": 0)");
        WriteDialog("DialogC", R"("group": 2)");
        WriteDialog("MainScreen", R"("group": -1, "IsMainWindow": true)");
    }
    static bool Shown(BaseWindow* w) { return w->gameObject()->activeInHierarchy(); }

    game::UIRootTwoD* root = nullptr;
};

TEST_F(WindowStack, DialogOverDialogCoversItAndClosingItRecoversIt) {
    mgr().OpenWindow<DialogA>();
    DialogA* a = DialogA::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(hooks(), (Strings{"DialogA.InitCtrl", "DialogA.OnPreOpen", "DialogA.InitMsg",
                                "DialogA.OnOpen", "DialogA.InitBtn"}));
    EXPECT_TRUE(Shown(a));

    hooks().clear();
    mgr().OpenWindow<DialogB>();
    DialogB* b = DialogB::Instance();
    // A is hidden before B is made visible, and stays open underneath.
    EXPECT_EQ(hooks(), (Strings{"DialogB.InitCtrl", "DialogA.OnCover", "DialogB.OnPreOpen",
                                "DialogB.InitMsg", "DialogB.OnOpen", "DialogB.InitBtn"}));
    EXPECT_FALSE(Shown(a));
    EXPECT_TRUE(a->hasOpen);
    EXPECT_TRUE(Shown(b));
    EXPECT_EQ(OpenNames(), (Strings{"DialogA", "DialogB"}));
    EXPECT_EQ(OpenWindows(), (std::vector<BaseWindow*>{a, b}));

    hooks().clear();
    mgr().CloseWindow<DialogB>();
    EXPECT_EQ(hooks(), (Strings{"DialogA.OnRecover", "DialogB.ClearMsg", "DialogB.OnPreClose",
                                "DialogB.OnClose"}));
    EXPECT_TRUE(Shown(a));
    EXPECT_FALSE(Shown(b));
    EXPECT_FALSE(b->hasOpen);
    EXPECT_EQ(OpenNames(), (Strings{"DialogA"}));
    EXPECT_EQ(OpenWindows(), (std::vector<BaseWindow*>{a}));

    // The window is kept: opening it again reuses it and does not run InitCtrl again.
    hooks().clear();
    mgr().OpenWindow<DialogB>();
    EXPECT_EQ(DialogB::Instance(), b);
    EXPECT_EQ(hooks().front(), "DialogA.OnCover");
    EXPECT_EQ(std::count(hooks().begin(), hooks().end(), "DialogB.InitCtrl"), 0);
}

TEST_F(WindowStack, MainWindowStaysVisibleUnderADialogAndIsNotReshownAfter) {
    mgr().OpenWindow<MainScreen>();
    MainScreen* m = MainScreen::Instance();
    mgr().OpenWindow<DialogA>();
    EXPECT_TRUE(Shown(m));
    EXPECT_TRUE(Shown(DialogA::Instance()));
    // Each window sits above the ones opened before it on its canvas.
    EXPECT_LT(m->transform()->GetSiblingIndex(),
              DialogA::Instance()->transform()->GetSiblingIndex());

    // A main window hidden by hand stays hidden when the dialog over it closes: it is never
    // covered, so it is never recovered either.
    m->gameObject()->SetActive(false);
    hooks().clear();
    mgr().CloseWindow<DialogA>();
    EXPECT_EQ(std::count(hooks().begin(), hooks().end(), "MainScreen.OnRecover"), 0);
    EXPECT_FALSE(Shown(m));
    EXPECT_EQ(OpenNames(), (Strings{"MainScreen"}));
}

TEST_F(WindowStack, OpeningAnOpenWindowChangesNothingNotEvenTheOrder) {
    mgr().OpenWindow<DialogB>();
    mgr().OpenWindow<DialogA>();
    DialogB* b = DialogB::Instance();
    int bIndex = b->transform()->GetSiblingIndex();
    hooks().clear();

    mgr().OpenWindow<DialogB>();  // B is open but covered by A
    EXPECT_TRUE(hooks().empty());
    EXPECT_EQ(OpenNames(), (Strings{"DialogB", "DialogA"}));
    EXPECT_EQ(OpenWindows(), (std::vector<BaseWindow*>{b, DialogA::Instance()}));
    EXPECT_EQ(b->transform()->GetSiblingIndex(), bIndex);
    EXPECT_FALSE(Shown(b));
    EXPECT_TRUE(Shown(DialogA::Instance()));
}

TEST_F(WindowStack, ClosingANeverOpenedWindowMakesItInactiveAndDoesNothingElse) {
    mgr().OpenWindow<DialogA>();
    hooks().clear();
    mgr().CloseWindow<DialogB>();
    ASSERT_EQ(mgr().allList().count("DialogB"), 1u);
    BaseWindow* b = mgr().allList().at("DialogB");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(hooks(), (Strings{"DialogB.InitCtrl"}));  // made, nothing more
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_FALSE(b->hasOpen);
    EXPECT_EQ(b->gameObject()->name, "Win_DialogB");
    EXPECT_EQ(b->transform()->parent(), root->normalCanvas->transform());
    EXPECT_EQ(OpenNames(), (Strings{"DialogA"}));
    EXPECT_TRUE(Shown(DialogA::Instance()));

    // And closing a closed window again is just as quiet.
    mgr().CloseWindow<DialogB>();
    EXPECT_EQ(hooks(), (Strings{"DialogB.InitCtrl"}));
}

TEST_F(WindowStack, ClosingAGroupClosesItsWindowsAndLeavesTheMainWindowAndOtherGroups) {
    mgr().OpenWindow<DialogC>();  // group 2
    mgr().OpenWindow<DialogA>();  // group 0
    mgr().OpenWindow<MainScreen>();
    mgr().OpenWindow<DialogB>();  // group 0
    MainScreen* m = MainScreen::Instance();
    DialogC* c = DialogC::Instance();
    EXPECT_FALSE(mgr().IsOnMainWindow());

    mgr().CloseGroupWindow(0);
    EXPECT_EQ(OpenNames(), (Strings{"DialogC", "MainScreen"}));
    EXPECT_EQ(OpenWindows(), (std::vector<BaseWindow*>{c, m}));
    EXPECT_FALSE(DialogA::Instance()->hasOpen);
    EXPECT_FALSE(DialogB::Instance()->hasOpen);
    EXPECT_FALSE(Shown(DialogA::Instance()));
    EXPECT_FALSE(Shown(DialogB::Instance()));
    EXPECT_TRUE(Shown(m));
    // C was covered when A opened over it and stays so: the window below A at A's close was
    // not C, and the main window never covers anything.
    EXPECT_FALSE(Shown(c));
    EXPECT_TRUE(c->hasOpen);

    mgr().CloseGroupWindow(2);
    EXPECT_EQ(OpenNames(), (Strings{"MainScreen"}));
    EXPECT_TRUE(mgr().IsOnMainWindow());  // the main window's group is below 0
}

TEST_F(WindowStack, GroupOfOnlyDialogsLeavesNothingOpen) {
    mgr().OpenWindow<DialogA>();
    mgr().OpenWindow<DialogB>();
    mgr().CloseGroupWindow(0);
    EXPECT_TRUE(OpenNames().empty());
    EXPECT_TRUE(OpenWindows().empty());
    // A was recovered when B closed (B was above it) and then closed itself.
    EXPECT_FALSE(Shown(DialogA::Instance()));
    EXPECT_FALSE(Shown(DialogB::Instance()));
}

TEST_F(WindowStack, WindowsGoUnderTheCanvasOfTheirType) {
    struct Case {
        const char* type;
        game::WindowType expect;
    };
    const Case cases[] = {{"Normal", game::WindowType::Normal},
                          {"modal", game::WindowType::Modal},
                          {"Tips", game::WindowType::Tips},
                          {"3", game::WindowType::System}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        engine::ResetRuntime();
        game::RegisterGameComponents();
        engine::Resources::SetRoot(tempDir);  // drops the cached templates
        root = MakeRoot();
        std::string value = std::string(k.type) == "3" ? "3" : "\"" + std::string(k.type) + "\"";
        WriteDialog("DialogC", "\"windowType\": " + value);
        mgr().OpenWindow<DialogC>();
        ASSERT_NE(DialogC::Instance(), nullptr);
        EXPECT_EQ(DialogC::Instance()->windowInfo()->windowType, k.expect);
        EXPECT_EQ(DialogC::Instance()->transform()->parent(),
                  root->CanvasOf(k.expect)->transform());
    }
}

}  // namespace
