// The upgrade and zombie dialogs fit the screen on a portrait phone, a short and a tall one, and
// a wide screen: their close buttons, tabs and first rows' buttons are on screen, where a finger
// can reach them.
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"
#include "game/screens/NewZombieWindow.h"
#include "game/screens/UpgradeWindow.h"
#include "game/screens/ZombieWindow.h"
#include "game/ui/WindowMgr.h"
#include "tests/support/GameFixture.h"

namespace {

// Opens the three dialogs on every screen shape and checks that each listed control's screen
// rectangle lies within the screen. Each shape gets a restarted game, with the size set before
// booting. The dialogs stay open together while they are measured, and no taps are sent.
class UpgradeWindowsLayout : public testing_support::GameFixture {
protected:
    // The new-zombie dialog holds the time scale at 0 while it is open, and the test ends without
    // closing it, so normal speed is restored before the fixture is taken down.
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        GameFixture::TearDown();
    }
};

TEST_F(UpgradeWindowsLayout, EveryDialogsButtonsAreOnScreenOnEveryShape) {
    struct Control {
        const char* window;
        const char* path;
    };
    const Control controls[] = {
        {"UpgradeWindow", "Root/BG/btnClose"},
        {"UpgradeWindow", "Root/BG/btnCommon"},
        {"UpgradeWindow", "Root/BG/btnEpic"},
        {"UpgradeWindow",
         "Root/BG/commonBG/Scroll View/Viewport/Content/UpgradeItem(Clone)/btnCollect"},
        {"SpecialZombieWindow", "Root/BG/btnClose"},
        {"SpecialZombieWindow",
         "Root/BG/Items/Scroll View/Viewport/Content/ZombieCount(Clone)/btnCollect"},
        {"NewZombieWindow", "Root/BG/btnHire"},
        {"NewZombieWindow", "Root/BG/Zombies"},
    };
    for (ScreenShape shape : kScreenShapes) {
        Restart();
        SetScreen(shape.w, shape.h);
        Boot();
        Seconds(0.5f);
        for (const char* name : {"UpgradeWindow", "SpecialZombieWindow"}) {
            game::WindowMgr::Instance()->OpenWindow(name);
            // Gives the dialog time to open, so that its controls are not measured on the way in.
            Seconds(0.4f);
        }
        game::NewZombieWindow::Open(game::EnumCorpseType::Speed);
        Seconds(0.4f);
        for (const Control& c : controls) {
            game::BaseWindow* w = game::WindowMgr::Instance()->GetWindow(c.window);
            engine::Transform* t = w->transform()->Find(c.path);
            ASSERT_NE(t, nullptr) << c.path;
            engine::Rect r;
            ASSERT_TRUE(t->gameObject()->GetComponent<engine::RectTransform>()->GetScreenRect(r));
            // The same four checks run for eight controls on each shape, so a failure has to name
            // its window, path and size.
            const auto where = testing::Message()
                               << c.window << " " << c.path << " at " << shape.w << "x" << shape.h;
            // The edges themselves are allowed: a control may start at 0 and end exactly at the
            // screen's width or height.
            EXPECT_GE(r.xMin(), 0) << where;
            EXPECT_GE(r.yMin(), 0) << where;
            EXPECT_LE(r.xMax(), shape.w) << where;
            EXPECT_LE(r.yMax(), shape.h) << where;
        }
    }
}

}  // namespace
