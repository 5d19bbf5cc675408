// The shipped UI root: four overlay canvases drawn in the order of the window types, each
// scaled to the screen, one root per run.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/CanvasScaler.h"
#include "tests/game/ui/WindowTestSupport.h"

using namespace window_test;
using game::WindowType;

namespace {

using UIRoot = WindowTest;

TEST_F(UIRoot, ShippedRootHasFourCanvasesInTypeOrder) {
    game::UIRootTwoD* root = MakeRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(game::UIRootTwoD::Instance(), root);
    const WindowType types[] = {WindowType::Normal, WindowType::Modal, WindowType::Tips,
                                WindowType::System};
    // Starts at a very low number so that the first canvas passes the comparison too. From then on
    // each must lie strictly above the one before, so two canvases sharing an order would fail,
    // and the array has to list the types from back to front.
    int lastOrder = -1000000;
    for (WindowType t : types) {
        engine::Canvas* c = root->CanvasOf(t);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->isRootCanvas());
        EXPECT_EQ(c->renderMode(), engine::RenderMode::ScreenSpaceOverlay);
        EXPECT_GT(c->sortingOrder, lastOrder);
        lastOrder = c->sortingOrder;
        EXPECT_NE(c->GetComponent<engine::CanvasScaler>(), nullptr);
    }
    EXPECT_EQ(root->normalCanvas, root->CanvasOf(WindowType::Normal));
    EXPECT_EQ(root->systemCanvas, root->CanvasOf(WindowType::System));
}

TEST_F(UIRoot, SortWindowMovesUnderTheCanvasKeepingLocalPlacement) {
    game::UIRootTwoD* root = MakeRoot();
    engine::GameObject* go = engine::World::Instance().CreateGameObject("Loose");
    // With no parent yet, these numbers are the world position as well. Moving under a canvas that
    // is shifted or scaled would rewrite them if the world position were kept, so finding them
    // unchanged shows that the local values win.
    go->transform()->SetLocalPosition({5, 6, 0});
    root->SortWindow(go->transform(), WindowType::Tips);
    EXPECT_EQ(go->transform()->parent(), root->tipCanvas->transform());
    EXPECT_EQ(go->transform()->localPosition(), engine::Vector3(5, 6, 0));
    // A type outside the four leaves it where it is.
    root->SortWindow(go->transform(), static_cast<WindowType>(7));
    EXPECT_EQ(go->transform()->parent(), root->tipCanvas->transform());
}

TEST_F(UIRoot, ASecondRootSaysSoAndGoes) {
    game::UIRootTwoD* first = MakeRoot();
    engine::LogCapture log;
    game::UIRootTwoD* second = MakeRoot();
    // The duplicate still exists right after it is made; its removal only has to be complete after
    // the next frame. That is why the instance is checked both before and after that frame, and
    // the roots are counted only afterwards.
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, " UIRoot2D Already Awaked !!! "));
    EXPECT_EQ(game::UIRootTwoD::Instance(), first);
    Frames(1);
    int roots = 0;
    for (engine::Transform* t : engine::World::Instance().roots())
        roots += t->gameObject()->name == "UIRoot";
    EXPECT_EQ(roots, 1);
    EXPECT_EQ(game::UIRootTwoD::Instance(), first);
}

TEST_F(UIRoot, WithoutARootAWindowIsStillMadeAndSaysWhereItIs) {
    // No root is made in this test, which is the whole setup. The window has to be built from its
    // template all the same and ends up at the top level of the world, with a null parent.
    WriteDialog("DialogA", "");
    engine::LogCapture log;
    mgr().OpenWindow<DialogA>();
    ASSERT_NE(DialogA::Instance(), nullptr);
    EXPECT_EQ(DialogA::Instance()->transform()->parent(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "No UI root: window DialogA stays outside the canvases"));
}

}  // namespace
