// A window that closes on a tap beside its content: the invisible button is made once, from the
// shared template, behind everything the window shows, and a tap there closes the window
// through the event system while a tap on the content does not.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/game/ui/WindowTestSupport.h"

using namespace window_test;

namespace {

class EmptyClose : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_NE(MakeRoot(), nullptr);
        WriteDialog("DialogA", R"("closeOnEmpty": true, "mask": true)");
        WriteDialog("DialogB", "");
    }
    // A corner of the screen, outside the 600 x 400 panel in the middle.
    static constexpr engine::Vector2 kBeside{60, 60};
};

TEST_F(EmptyClose, TapBesideTheContentClosesAndTheButtonIsMadeOnce) {
    mgr().OpenWindow<DialogB>();
    DialogA* a = DialogA::Instance();  // made, not yet open
    ASSERT_NE(a, nullptr);
    engine::GameObject* close = a->emptyClose;
    ASSERT_NE(close, nullptr) << "made with the window";
    EXPECT_EQ(close->name, "EmptyClose");
    EXPECT_EQ(close->transform()->parent(), a->transform());
    EXPECT_EQ(close->transform()->GetSiblingIndex(), 0) << "behind the content";
    EXPECT_EQ(close->layer, a->gameObject()->layer);
    auto* button = close->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->onClick.Count(), 1);

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        mgr().OpenWindow<DialogA>();
        EXPECT_EQ(a->emptyClose, close);
        EXPECT_EQ(button->onClick.Count(), 1);
        EXPECT_EQ(events().PressReceiverAt(kBeside), close);

        // The content takes a tap on itself; the window stays.
        events().ClickAt({540, 960});
        Frames(1);
        EXPECT_TRUE(a->hasOpen);

        events().ClickAt(kBeside);
        Frames(1);
        EXPECT_FALSE(a->hasOpen);
        EXPECT_FALSE(a->gameObject()->activeSelf());
        EXPECT_EQ(OpenNames(), (Strings{"DialogB"}));
        EXPECT_TRUE(DialogB::Instance()->gameObject()->activeInHierarchy()) << "recovered";
    }
    int closes = 0;
    for (int i = 0; i < a->transform()->childCount(); ++i)
        closes += a->transform()->GetChild(i)->gameObject()->name == "EmptyClose";
    EXPECT_EQ(closes, 1);
}

TEST_F(EmptyClose, TheCloseAreaIsCoveredWhereverTheContentIs) {
    mgr().OpenWindow<DialogA>();
    // Its centre is under the panel, so it cannot be pressed there: only the empty area works.
    EXPECT_FALSE(events().Click(DialogA::Instance()->emptyClose));
    Frames(1);
    EXPECT_TRUE(DialogA::Instance()->hasOpen);
}

TEST_F(EmptyClose, WindowWithoutItGetsNoCloseArea) {
    mgr().OpenWindow<DialogB>();
    EXPECT_EQ(DialogB::Instance()->emptyClose, nullptr);
    EXPECT_EQ(DialogB::Instance()->transform()->GetChild(0)->gameObject()->name, "Root");
    events().ClickAt(kBeside);
    Frames(1);
    EXPECT_TRUE(DialogB::Instance()->hasOpen);
}

TEST_F(EmptyClose, TemplateStoredInactiveGetsItsCreationStepAtTheFirstOpen) {
    WriteFile("ui/Win_DialogC.json", R"({"name": "DialogC", "active": false, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
         "offsetMin": [0, 0], "offsetMax": [0, 0]},
        {"type": "WindowInfo", "closeOnEmpty": true, "animType": "Alpha"},
        {"type": "DialogC"}]})");
    mgr().OpenWindow<DialogC>();
    DialogC* c = DialogC::Instance();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->hasOpen);
    ASSERT_NE(c->emptyClose, nullptr);
    ASSERT_NE(c->canvasGroup, nullptr);
    EXPECT_EQ(std::count(hooks().begin(), hooks().end(), "DialogC.InitCtrl"), 1);
    Frames(30);
    EXPECT_FLOAT_EQ(c->canvasGroup->alpha, 1);
    events().ClickAt(kBeside);
    Frames(1);
    EXPECT_FALSE(c->hasOpen);
}

}  // namespace
