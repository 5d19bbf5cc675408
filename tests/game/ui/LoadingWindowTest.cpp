// The loading window from its shipped template: what it shows, how it is laid out on a portrait
// phone and on a wide screen, its chasing dots on unscaled time, and its fade when it closes.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/LoadingWindow.h"
#include "game/ui/LoadingIndicator.h"
#include "tests/game/ui/WindowTestSupport.h"

using namespace window_test;
using game::LoadingWindow;

namespace {

class Loading : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        root = MakeRoot();
        ASSERT_NE(root, nullptr);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        WindowTest::TearDown();
    }
    engine::Rect ScreenRect(const char* path) const {
        engine::Transform* t = LoadingWindow::Instance()->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        engine::Rect r;
        if (!t) return r;
        auto* rt = t->gameObject()->GetComponent<engine::RectTransform>();
        EXPECT_TRUE(rt && rt->GetScreenRect(r)) << path;
        return r;
    }
    static std::string TextAt(const char* path) {
        engine::Transform* t = LoadingWindow::Instance()->transform()->Find(path);
        auto* text = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }

    game::UIRootTwoD* root = nullptr;
};

TEST_F(Loading, ShowsTheGameOnTheSystemCanvasAboveEverything) {
    mgr().OpenWindow<LoadingWindow>();
    LoadingWindow* w = LoadingWindow::Instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->hasOpen);
    EXPECT_EQ(w->transform()->parent(), root->systemCanvas->transform());
    EXPECT_EQ(TextAt("Root/Title"), "Floorfall");
    EXPECT_EQ(TextAt("Root/Subtitle"), "楼层陷落");
    EXPECT_EQ(TextAt("Root/Tip"), "加载中…");
    // It does not vanish with the dialogs of group 0, and it takes every tap while it shows.
    EXPECT_NE(w->windowInfo()->group, 0);
    EXPECT_FALSE(w->windowInfo()->IsMainWindow);
    Frames(1);
    EXPECT_EQ(events().RaycastTop({5, 5}), w->transform()->Find("BG")->gameObject());
}

TEST_F(Loading, LaidOutForAPortraitPhoneAndForAWideScreen) {
    const engine::Vector2 screens[] = {
        {1080, 1920}, {720, 1280}, {1080, 2400}, {1920, 1080}, {2560, 1080}};
    for (engine::Vector2 s : screens) {
        SCOPED_TRACE(std::to_string(int(s.x)) + "x" + std::to_string(int(s.y)));
        SetScreen(int(s.x), int(s.y));
        mgr().OpenWindow<LoadingWindow>();
        Frames(1);
        engine::Rect screen(0, 0, s.x, s.y);
        engine::Rect bg = ScreenRect("BG");
        EXPECT_NEAR(bg.width, s.x, 0.5f);
        EXPECT_NEAR(bg.height, s.y, 0.5f);
        // Top to bottom: the name, the Chinese name, the dots, the tip; each on screen, none
        // overlapping the next, all centred.
        const char* order[] = {"Root/Title", "Root/Subtitle", "Root/Indicator", "Root/Tip"};
        float above = s.y + 0.5f;
        for (const char* path : order) {
            SCOPED_TRACE(path);
            engine::Rect r = ScreenRect(path);
            EXPECT_GE(r.xMin(), -0.5f);
            EXPECT_LE(r.xMax(), screen.xMax() + 0.5f);
            EXPECT_GE(r.yMin(), -0.5f);
            EXPECT_LE(r.yMax(), above);
            EXPECT_NEAR(r.center().x, s.x / 2, 0.5f);
            EXPECT_GT(r.height, s.y * 0.04f) << "big enough to read";
            above = r.yMin() + 0.5f;
        }
        // The dots keep their round shape whatever the screen's proportions.
        engine::Rect dots = ScreenRect("Root/Indicator");
        EXPECT_NEAR(dots.width, dots.height, 0.5f);
        mgr().CloseWindow<LoadingWindow>();
        Frames(30);
    }
}

TEST_F(Loading, DotsChaseRoundOnUnscaledTime) {
    mgr().OpenWindow<LoadingWindow>();
    engine::Transform* ind = LoadingWindow::Instance()->transform()->Find("Root/Indicator");
    ASSERT_NE(ind, nullptr);
    auto* dots = ind->gameObject()->GetComponent<game::LoadingIndicator>();
    ASSERT_NE(dots, nullptr);
    ASSERT_EQ(dots->dotCount(), 8);
    engine::Time::SetTimeScale(0);  // nothing in the game moves, the loading dots still do
    std::vector<int> heads;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        if (heads.empty() || heads.back() != dots->head()) heads.push_back(dots->head());
    }
    // One second at a period of one second: once round, one place at a time.
    EXPECT_EQ(heads, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    auto alpha = [&](int i) {
        return ind->GetChild(i)->gameObject()->GetComponent<engine::Image>()->color.a;
    };
    int head = dots->head();
    EXPECT_FLOAT_EQ(alpha(head), 1);
    EXPECT_LT(alpha((head + 7) % 8), 1);                      // just behind: dimmer
    EXPECT_LT(alpha((head + 1) % 8), alpha((head + 7) % 8));  // furthest behind: dimmest
}

TEST_F(Loading, FadesOutWhenClosed) {
    mgr().OpenWindow<LoadingWindow>();
    LoadingWindow* w = LoadingWindow::Instance();
    Frames(1);
    mgr().CloseWindow<LoadingWindow>();
    Frames(6);
    EXPECT_GT(w->canvasGroup->alpha, 0);
    EXPECT_LT(w->canvasGroup->alpha, 1);
    EXPECT_TRUE(w->gameObject()->activeSelf());
    Frames(20);
    EXPECT_FALSE(w->gameObject()->activeSelf());
    EXPECT_TRUE(mgr().openList().empty());
}

}  // namespace
