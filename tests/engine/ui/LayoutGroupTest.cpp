// Rows laid out by a layout group: placed in sibling order with padding and spacing, aligned,
// stretched when asked, skipped when hidden, and a content fitter that grows with its rows, so a
// row added this frame is pressed where it is drawn.
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class Layouts : public ui_test::UiTest {};

Rect ScreenRect(GameObject* go) {
    Rect r;
    EXPECT_TRUE(go->GetComponent<RectTransform>()->GetScreenRect(r));
    return r;
}

TEST_F(Layouts, AColumnPlacesRowsTopDownWithPaddingSpacingAndAlignment) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* list = Box(canvas, "List", 0, 0, 400, 1000, false);
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 20, 30, 40};
    group->spacing = 5;
    GameObject* a = Box(list, "A", 123, 456, 100, 50);
    GameObject* hidden = Box(list, "Hidden", 0, 0, 100, 50);
    GameObject* b = Box(list, "B", 0, 0, 200, 80);
    hidden->SetActive(false);
    LayoutGroup::RebuildAll();
    EXPECT_EQ(ScreenRect(a), (Rect{10, 1000 - 30 - 50, 100, 50}));
    EXPECT_EQ(ScreenRect(b), (Rect{10, 1000 - 30 - 50 - 5 - 80, 200, 80}));

    struct Case {
        TextAnchor alignment;
        float aX, aY;  // where A's lower-left lands
    };
    // The block of rows is 135 high inside 930 of room, A 100 wide inside 370.
    const Case cases[] = {
        {TextAnchor::UpperRight, 10 + 270, 920},
        {TextAnchor::MiddleCenter, 10 + 135, 40 + (930 - 135) / 2.0f + 85},
        {TextAnchor::LowerLeft, 10, 40 + 85},
    };
    for (const Case& c : cases) {
        group->childAlignment = c.alignment;
        LayoutGroup::RebuildAll();
        Rect r = ScreenRect(a);
        EXPECT_NEAR(r.x, c.aX, 1e-3f);
        EXPECT_NEAR(r.y, c.aY, 1e-3f);
    }

    // Controlled and expanded across, every row takes the whole width inside the padding.
    group->childAlignment = TextAnchor::UpperLeft;
    group->childControlWidth = true;
    group->childForceExpandWidth = true;
    LayoutGroup::RebuildAll();
    EXPECT_NEAR(ScreenRect(a).width, 370, 1e-3f);
    EXPECT_NEAR(ScreenRect(b).width, 370, 1e-3f);
}

TEST_F(Layouts, ARowSharesOutTheRoomWhenExpanding) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* bar = Box(canvas, "Bar", 0, 0, 600, 100, false);
    auto* group = bar->AddComponent<HorizontalLayoutGroup>();
    group->childControlWidth = true;
    group->childForceExpandWidth = true;
    GameObject* tabs[3];
    for (int i = 0; i < 3; ++i)
        tabs[i] = Box(bar, "Tab" + std::to_string(i), 0, 0, 100, 100);
    Frames(1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ScreenRect(tabs[i]), (Rect{200.0f * i, 0, 200, 100}));
}

TEST_F(Layouts, ContentGrowsWithItsRowsAndANewRowIsPressedWhereItIsDrawn) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* view = Box(canvas, "Viewport", 0, 0, 400, 1000, false);
    GameObject* content = World::Instance().CreateGameObject("Content", view->transform());
    auto* crt = RectTransform::Ensure(content);
    crt->SetAnchorMin({0, 1});
    crt->SetAnchorMax({1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({0, 0});
    crt->SetAnchoredPosition({0, 0});
    content->AddComponent<VerticalLayoutGroup>()->spacing = 10;
    content->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    int clicks[4] = {};
    Button* rows[4];
    for (int i = 0; i < 4; ++i)
        rows[i] = MakeButton(content, "Row" + std::to_string(i), 0, 0, 400, 100, &clicks[i]);
    // No frame has passed: pressing the third row finds it in its place already.
    ASSERT_TRUE(events().Click(rows[2]));
    Frames(1);
    EXPECT_EQ(clicks[0] + clicks[1] + clicks[3], 0);
    EXPECT_EQ(clicks[2], 1);
    EXPECT_NEAR(crt->rect().height, 4 * 100 + 3 * 10, 1e-3f);
    EXPECT_EQ(ScreenRect(rows[3]->gameObject()), (Rect{0, 1000 - 430, 400, 100}));
}

}  // namespace
