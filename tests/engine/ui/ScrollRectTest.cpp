// Dragging a scroll view: the content follows the finger on the allowed axis, stops at its
// edges, reports where the view is, and a drag that starts on a row's button does not click it.
#include <gtest/gtest.h>

#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class Scrolling : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas("Canvas");
        // A 400 x 400 view at (100, 100) on the screen onto a 400 x 1000 list hung from its top.
        view = Box(canvas, "Viewport", 100, 100, 400, 400);
        view->AddComponent<RectMask2D>();
        GameObject* c = World::Instance().CreateGameObject("Content", view->transform());
        content = RectTransform::Ensure(c);
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({0, 1});
        content->SetPivot({0, 1});
        content->SetSizeDelta({400, 1000});
        content->SetAnchoredPosition({0, 0});
        scroll = view->AddComponent<ScrollRect>();
        scroll->SetContent(content);
        scroll->horizontal = false;
        scroll->onValueChanged.Add(
            Handler<Vector2>(HandlerId::Tagged(this, 0), [this](Vector2) { ++changes; }));
    }
    float Top() const { return content->anchoredPosition().y; }

    GameObject* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    int changes = 0;
};

TEST_F(Scrolling, DragMovesTheContentAndStopsAtBothEnds) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    // Up by 300 shows rows further down; the finger's sideways movement is ignored.
    events().DragAt({300, 200}, {340, 500});
    Frames(1);
    EXPECT_NEAR(Top(), 300, 1e-3f);
    EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
    EXPECT_GT(changes, 0);
    // Far beyond the bottom: the last row sits on the view's bottom edge.
    events().DragAt({300, 110}, {300, 1500});
    Frames(1);
    EXPECT_NEAR(Top(), 600, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
    // And back far beyond the top.
    events().DragAt({300, 490}, {300, -1500}, 8);
    Frames(1);
    EXPECT_NEAR(Top(), 0, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
}

TEST_F(Scrolling, UnrestrictedContentFollowsWithoutLimit) {
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    events().DragAt({300, 490}, {300, 190});
    Frames(1);
    EXPECT_NEAR(Top(), -300, 1e-3f);
}

TEST_F(Scrolling, NormalizedPositionPlacesTheViewAndIsClamped) {
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(Top(), 450, 1e-3f);
    scroll->SetVerticalNormalizedPosition(3);
    EXPECT_NEAR(Top(), 0, 1e-3f);
    // Content that shrinks below the view is put back against the top by the next frame.
    scroll->SetVerticalNormalizedPosition(0);
    content->SetSizeDelta({400, 200});
    Frames(1);
    EXPECT_NEAR(Top(), 0, 1e-3f);
}

TEST_F(Scrolling, ADragStartingOnARowButtonScrollsAndDoesNotClick) {
    int clicks = 0;
    Button* row = MakeButton(content, "Row", 0, 800, 400, 100, &clicks);
    // The row is at 100..200 below the view's top: screen y 300..400.
    events().DragAt({300, 350}, {300, 450});
    Frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(Top(), 100, 1e-3f);
    EXPECT_FALSE(row->isPointerDown());
    // A small wobble below the drag threshold is still a tap.
    events().DragAt({300, 420}, {304, 424});
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(Top(), 100, 1e-3f);
    // Rows scrolled out of the view cannot be tapped through the mask.
    scroll->SetVerticalNormalizedPosition(1);
    content->SetAnchoredPosition({0, 700});
    EXPECT_FALSE(events().Click(row));
}

}  // namespace
