// The main screen drawn offscreen over the battle: the create button, the coin count and the
// floor's name are on the screen where the template puts them.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/compose/EngineComponents.h"
#include "engine/platform/Screen.h"
#include "engine/render/WorldDrawing.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreen.h"
#include "game/persistence/LocalBindDoubleValue.h"
#include "game/screens/MainWindow.h"
#include "tests/engine/render/RenderTestContext.h"
#include "tests/support/GameFixture.h"

namespace {

using render_test::Context;

class MainWindowDrawing : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Context& c = Context::Get();
        if (!c.renderer) GTEST_SKIP() << "no OpenGL ES 3 context: " << c.error;
        SetScreen(c.width, c.height);
        engine::WorldDrawing::Install();
        engine::WorldDrawing::SetScreenSize(c.width, c.height);
        c.renderer->SetTargetSize(c.width, c.height);
        c.renderer->skipUnchanged = false;
        engine::FrameRenderer::Attach(c.renderer.get());
        engine::ConnectUiToCameras();
    }
    void TearDown() override {
        engine::FrameRenderer::Attach(nullptr);
        GameFixture::TearDown();
    }
    // The control's rectangle on the screen, in whole pixels inside it.
    static engine::Rect On(const char* path) {
        auto* rt = game::MainWindow::Instance()
                       ->transform()
                       ->Find(path)
                       ->gameObject()
                       ->GetComponent<engine::RectTransform>();
        engine::Rect r;
        EXPECT_TRUE(rt->GetScreenRect(r)) << path;
        return r;
    }
    // Pixels in the rectangle for which `is` holds.
    template <class F>
    static int Count(const engine::Rect& r, F is) {
        const Context& c = Context::Get();
        int n = 0;
        for (int y = std::max(0, static_cast<int>(r.yMin()) + 1);
             y < std::min(c.height, static_cast<int>(r.yMax())); ++y)
            for (int x = std::max(0, static_cast<int>(r.xMin()) + 1);
                 x < std::min(c.width, static_cast<int>(r.xMax())); ++x)
                if (is(c.At(x, y))) ++n;
        return n;
    }
    // The create button's orange, under the faint ring drawn over it.
    static bool Orange(Context::Pixel p) { return p.r > 220 && p.g > 80 && p.g < 160 && p.b < 130; }
    // Glyphs are drawn white: light in every channel, unlike the grass, the sky and the panels.
    static bool Light(Context::Pixel p) { return p.r > 170 && p.g > 170 && p.b > 170; }
};

TEST_F(MainWindowDrawing, TheCreateButtonTheCoinsAndTheFloorAreDrawnWhereTheTemplatePutsThem) {
    Boot();
    Seconds(0.5f);
    ASSERT_TRUE(game::MainWindow::Instance()->hasOpen);
    Game()->Coin->SetValue(12345);
    Frames(2);
    Context::Get().Read();

    // The button's orange disc: its left and right thirds (the zombie's face is in the middle).
    const engine::Rect button = On("Root/BG/BtnCollect");
    const engine::Rect left{button.x + button.width * 0.12f, button.y + button.height * 0.4f,
                            button.width * 0.16f, button.height * 0.2f};
    const int area = static_cast<int>(left.width * left.height);
    EXPECT_GT(Count(left, Orange), area / 2);
    // Below the button, where the road shows, there is no orange.
    const engine::Rect under{button.x, button.y - button.height * 0.5f, button.width,
                             button.height * 0.1f};
    EXPECT_EQ(Count(under, Orange), 0);

    // White glyphs inside the coin text's and the floor text's rectangles.
    EXPECT_EQ(game::MainWindow::Instance()->txtCoin->text(), "12.3K");
    const engine::Rect coins = On("Root/up/BG/coin (1)/Text");
    const engine::Rect floor = On("Root/Life/Floor");
    const int coinGlyphs = Count(coins, Light), floorGlyphs = Count(floor, Light);
    // Beside the texts, on the same rows, the glyphs stop.
    EXPECT_EQ(Count({coins.xMax() + 2, coins.y, 6, coins.height}, Light), 0);
    EXPECT_EQ(Count({floor.xMin() - 8, floor.y, 6, floor.height}, Light), 0);
    // And the light pixels in the rectangles are the texts': without them they go.
    game::MainWindow::Instance()->txtCoin->SetText("");
    game::MainWindow::Instance()->txtFloor->SetText("");
    Frames(1);
    Context::Get().Read();
    EXPECT_GE(coinGlyphs - Count(coins, Light), 4);
    EXPECT_GE(floorGlyphs - Count(floor, Light), 3);
}

}  // namespace
