// The dimming mask: made once from the shared template beside its window, directly below it at
// every open whatever opened in between, hidden with it and shown again with it.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "tests/game/ui/WindowTestSupport.h"

using namespace window_test;

namespace {

class WindowMask : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        root = MakeRoot();
        ASSERT_NE(root, nullptr);
        WriteDialog("DialogA", R"("mask": true, "windowType": "Modal")");
        WriteDialog("DialogB", R"("windowType": "Modal")");
        WriteDialog("DialogC", R"("mask": true, "windowType": "Modal")");
    }
    // The mask sits right below its window on the window's canvas.
    static void ExpectDirectlyBelow(game::BaseWindow* w) {
        ASSERT_NE(w->mask, nullptr);
        EXPECT_EQ(w->mask->transform()->parent(), w->transform()->parent());
        EXPECT_EQ(w->mask->transform()->GetSiblingIndex() + 1, w->transform()->GetSiblingIndex());
    }
    static bool Shown(engine::GameObject* go) { return go->activeInHierarchy(); }

    game::UIRootTwoD* root = nullptr;
};

TEST_F(WindowMask, SitsDirectlyBelowItsWindowAtEveryOpen) {
    mgr().OpenWindow<DialogA>();
    DialogA* a = DialogA::Instance();
    ExpectDirectlyBelow(a);
    engine::GameObject* mask = a->mask;
    EXPECT_EQ(mask->name, "Mask");
    EXPECT_EQ(mask->layer, a->gameObject()->layer);
    EXPECT_TRUE(Shown(mask));
    // A full-screen dimming image that takes the pointer, so nothing below it can be pressed.
    auto* img = mask->GetComponent<engine::Image>();
    ASSERT_NE(img, nullptr);
    EXPECT_GT(img->color.a, 0);
    EXPECT_LT(img->color.a, 1);
    EXPECT_EQ(events().PressReceiverAt({10, 10}), nullptr) << "nothing handles a press there";
    EXPECT_EQ(events().RaycastTop({10, 10}), mask);

    // Other windows, with and without masks, open and close in between; at each new open of A
    // the mask is moved back to just below it.
    mgr().OpenWindow<DialogB>();
    mgr().OpenWindow<DialogC>();
    ExpectDirectlyBelow(DialogC::Instance());
    mgr().CloseWindow<DialogA>();
    EXPECT_FALSE(Shown(mask));
    mgr().OpenWindow<DialogA>();
    EXPECT_EQ(a->mask, mask) << "made once";
    ExpectDirectlyBelow(a);
    EXPECT_EQ(a->transform()->GetSiblingIndex(), root->modalCanvas->transform()->childCount() - 1);
    mgr().CloseWindow<DialogA>();
    mgr().CloseWindow<DialogC>();
    mgr().OpenWindow<DialogA>();
    ExpectDirectlyBelow(a);
    EXPECT_TRUE(Shown(mask));

    int masks = 0;
    for (int i = 0; i < root->modalCanvas->transform()->childCount(); ++i)
        masks += root->modalCanvas->transform()->GetChild(i)->gameObject()->name == "Mask";
    EXPECT_EQ(masks, 2) << "one per window that asks for one";
}

TEST_F(WindowMask, HiddenOnCoverAndCloseShownOnRecover) {
    mgr().OpenWindow<DialogA>();
    engine::GameObject* mask = DialogA::Instance()->mask;
    mgr().OpenWindow<DialogB>();
    EXPECT_FALSE(Shown(mask));
    EXPECT_FALSE(Shown(DialogA::Instance()->gameObject()));
    mgr().CloseWindow<DialogB>();
    EXPECT_TRUE(Shown(mask));
    ExpectDirectlyBelow(DialogA::Instance());
    mgr().CloseWindow<DialogA>();
    EXPECT_FALSE(Shown(mask));
}

TEST_F(WindowMask, WindowWithoutMaskGetsNone) {
    mgr().OpenWindow<DialogB>();
    EXPECT_EQ(DialogB::Instance()->mask, nullptr);
    EXPECT_EQ(root->modalCanvas->transform()->childCount(), 1);
}

TEST_F(WindowMask, GoesWithItsWindowWhenTheWindowIsDestroyed) {
    mgr().OpenWindow<DialogA>();
    DialogA* a = DialogA::Instance();
    engine::World::Instance().Destroy(a->gameObject());
    Frames(1);
    EXPECT_EQ(root->modalCanvas->transform()->childCount(), 0);
    // The manager forgot it: the next read makes a fresh window instead of reaching a dead one.
    EXPECT_TRUE(mgr().openList().empty());
    EXPECT_EQ(mgr().allList().count("DialogA"), 0u);
    DialogA* again = DialogA::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->hasOpen);
    mgr().OpenWindow<DialogA>();
    ExpectDirectlyBelow(again);
}

}  // namespace
