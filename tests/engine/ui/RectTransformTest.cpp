// Rectangles from anchors, pivots and offsets; anchored positions kept when the parent changes;
// the canvas scaler's factor and the screen rectangles that follow from it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/CanvasScaler.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class RectLayout : public ui_test::UiTest {};

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(RectLayout, AnchorsPivotAndOffsetsGiveTheRectangle) {
    // A 400 x 200 parent with its pivot in the middle; every child rectangle below is given in
    // the parent's space, where the parent spans (-200, -100) to (200, 100).
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect inParent;
    };
    const Case cases[] = {
        {"centred fixed size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {-50, -25, 100, 50}},
        {"stretched full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}},
        {"stretched with 10 inset",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {-190, -90, 380, 180}},
        {"top-right corner, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-5, -5},
         {60, 40},
         {135, 55, 60, 40}},
        {"bottom-left corner moved",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {30, 30},
         {-190, -80, 30, 30}},
        {"horizontal band at the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {0, 30},
         {-200, 70, 400, 30}},
        {"left half, pivot left",
         {0, 0},
         {0.5f, 1},
         {0, 0.5f},
         {0, 0},
         {0, 0},
         {-200, -100, 200, 200}},
        {"anchors apart, pivot off centre",
         {0.25f, 0.5f},
         {0.75f, 0.5f},
         {0, 0},
         {0, 0},
         {0, 40},
         {-100, 0, 200, 40}},
    };
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* parent = World::Instance().CreateGameObject("Parent", canvas->transform());
    auto* prt = RectTransform::Ensure(parent);
    prt->SetSizeDelta({400, 200});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = World::Instance().CreateGameObject(c.what, parent->transform());
        auto* rt = RectTransform::Ensure(go);
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchored);
        ExpectRect(rt->rectInParent(), c.inParent.x, c.inParent.y, c.inParent.width,
                   c.inParent.height);
        // The same rectangle on the screen: the canvas is the screen and the parent sits in
        // its middle.
        Rect screen;
        ASSERT_TRUE(rt->GetScreenRect(screen));
        ExpectRect(screen, 540 + c.inParent.x, 960 + c.inParent.y, c.inParent.width,
                   c.inParent.height);
    }
}

TEST_F(RectLayout, OffsetsAndSizeWithCurrentAnchorsAgreeWithSizeDelta) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* parent = Box(canvas, "Parent", 0, 0, 400, 200, false);
    GameObject* go = World::Instance().CreateGameObject("Child", parent->transform());
    auto* rt = RectTransform::Ensure(go);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    ExpectRect(rt->rectInParent(), 10, 20, 360, 140);
    EXPECT_EQ(rt->offsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rt->offsetMax(), (Vector2{-30, -40}));
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(rt->rect().width, 100, 1e-3f);
    // The pivot stays where it was: the middle of the old rectangle.
    EXPECT_NEAR(rt->rectInParent().center().x, 190, 1e-3f);
}

TEST_F(RectLayout, ParentResizeKeepsAnchoredPositionAndTransformMovesTheRectangle) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* parent = Box(canvas, "Parent", 0, 0, 400, 200, false);
    GameObject* go = World::Instance().CreateGameObject("Badge", parent->transform());
    auto* rt = RectTransform::Ensure(go);
    rt->SetAnchorMin({1, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({20, 20});
    rt->SetAnchoredPosition({-10, -10});
    parent->GetComponent<RectTransform>()->SetSizeDelta({600, 300});
    // Still 10 in from the parent's top-right corner, and the Transform agrees at once.
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{-10, -10}));
    Vector3 p = go->transform()->position();
    EXPECT_NEAR(p.x, 590, 1e-3f);
    EXPECT_NEAR(p.y, 290, 1e-3f);
    // Moving the Transform (as a tween does) moves the rectangle and its anchored position.
    go->transform()->SetLocalPosition(go->transform()->localPosition() + Vector3{-50, 0, 0});
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{-60, -10}));
    // Scaling it scales the rectangle on the screen around the pivot.
    go->transform()->SetLocalScale({2, 2, 1});
    Rect screen;
    ASSERT_TRUE(rt->GetScreenRect(screen));
    ExpectRect(screen, 520, 270, 40, 40);
}

TEST_F(RectLayout, ReparentingKeepsTheLocalPositionAsSetParentPromises) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* a = Box(canvas, "A", 0, 0, 400, 200, false);
    GameObject* b = Box(canvas, "B", 500, 500, 100, 100, false);
    GameObject* go = World::Instance().CreateGameObject("Row", a->transform());
    auto* rt = RectTransform::Ensure(go);
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({0, 1});
    go->transform()->SetParent(b->transform(), false);
    go->transform()->SetLocalPosition({0, 0, 0});
    // A pooled row placed at zero under its new parent stays at zero.
    EXPECT_EQ(go->transform()->localPosition(), Vector3::zero());
    // B has its pivot at its lower-left, so its top-left corner is 100 above its origin.
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{0, -100}));
    EXPECT_EQ(go->transform()->localPosition(), Vector3::zero());
}

TEST_F(RectLayout, ScalerMatchesWidthHeightOrABlendOnALogScale) {
    struct Case {
        Vector2 screen;
        float match;
        float factor;
    };
    const Case cases[] = {
        {{1080, 1920}, 0, 1},
        {{540, 960}, 0, 0.5f},
        {{1080, 2340}, 0, 1},
        {{1080, 2340}, 1, 1.21875f},
        {{1536, 2048}, 0, 1.4222223f},
        {{1536, 2048}, 1, 1.0666667f},
        {{2160, 1920}, 0.5f, std::sqrt(2.0f)},
    };
    Canvas* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    auto* rt = canvas->GetComponent<RectTransform>();
    GameObject* corner = World::Instance().CreateGameObject("Corner", canvas->transform());
    auto* crt = RectTransform::Ensure(corner);
    crt->SetAnchorMin({1, 1});
    crt->SetAnchorMax({1, 1});
    crt->SetPivot({1, 1});
    crt->SetSizeDelta({100, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        UiScreen::SetSize(c.screen);
        scaler->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4f);
        EXPECT_NEAR(rt->rect().width, c.screen.x / c.factor, 1e-2f);
        EXPECT_NEAR(rt->rect().height, c.screen.y / c.factor, 1e-2f);
        // A box in the top-right corner stays there on every screen, scaled with the canvas.
        Rect screen;
        ASSERT_TRUE(crt->GetScreenRect(screen));
        EXPECT_NEAR(screen.xMax(), c.screen.x, 1e-2f);
        EXPECT_NEAR(screen.yMax(), c.screen.y, 1e-2f);
        EXPECT_NEAR(screen.width, 100 * c.factor, 1e-2f);
    }
}

TEST_F(RectLayout, ScreenChangeIsLaidOutByTheNextFrameForReadersOfTheTransform) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* corner = World::Instance().CreateGameObject("Corner", canvas->transform());
    auto* crt = RectTransform::Ensure(corner);
    crt->SetAnchorMin({1, 1});
    crt->SetAnchorMax({1, 1});
    crt->SetAnchoredPosition({0, 0});
    UiScreen::SetSize({720, 1280});
    Frames(1);
    // Whoever reads the world position directly (a flight target) sees the new corner.
    Vector3 p = corner->transform()->position();
    EXPECT_NEAR(p.x, 720, 1e-3f);
    EXPECT_NEAR(p.y, 1280, 1e-3f);
}

}  // namespace
