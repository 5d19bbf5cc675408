// Which graphic the pointer hits: draw order within a canvas, canvases by sorting order, groups
// that let the pointer through or keep their controls still, and what is hidden or filtered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class HitTest : public ui_test::UiTest {
protected:
    std::string TopAt(Vector2 p) {
        GameObject* hit = events().RaycastTop(p);
        return hit ? hit->name : "";
    }
};

TEST_F(HitTest, LaterSiblingsAndChildrenAreOnTop) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* back = Box(canvas, "Back", 0, 0, 500, 500);
    Box(back, "BackChild", 0, 0, 100, 100);
    GameObject* front = Box(canvas, "Front", 200, 200, 500, 500);
    Box(front, "FrontChild", 250, 250, 50, 50);
    struct Case {
        Vector2 at;
        const char* top;
    };
    const Case cases[] = {
        {{50, 50}, "BackChild"},    {{150, 150}, "Back"},  {{300, 300}, "Front"},
        {{470, 470}, "FrontChild"}, {{650, 650}, "Front"}, {{900, 900}, ""},
        {{200, 200}, "Front"},  // a shared edge goes to the one drawn later
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        EXPECT_EQ(TopAt(c.at), c.top);
    }
    // Moving the back one to the end of its siblings puts it on top.
    back->transform()->SetAsLastSibling();
    EXPECT_EQ(TopAt({300, 300}), "Back");
}

TEST_F(HitTest, CanvasSortingOrderBeatsCreationAndOverrideSortingLiftsANestedCanvas) {
    Canvas* high = MakeCanvas("High", 10);
    Canvas* low = MakeCanvas("Low", 0);
    Box(high, "OnHigh", 0, 0, 200, 200);
    Box(low, "OnLow", 0, 0, 200, 200);
    EXPECT_EQ(TopAt({100, 100}), "OnHigh");

    // A nested canvas on the low one, lifted above the high one by its own order.
    GameObject* nested = Box(low, "Nested", 0, 0, 100, 100, false);
    auto* nc = nested->AddComponent<Canvas>();
    nc->overrideSorting = true;
    nc->sortingOrder = 20;
    Box(nested, "OnNested", 0, 0, 100, 100);
    EXPECT_EQ(TopAt({50, 50}), "OnNested");
    // Without the override it sorts with its parent again.
    nc->overrideSorting = false;
    EXPECT_EQ(TopAt({50, 50}), "OnHigh");
}

TEST_F(HitTest, TheDrawOrderIsTheOrderThePointerTriesInReverse) {
    Canvas* high = MakeCanvas("High", 10);
    Canvas* low = MakeCanvas("Low", 0);
    Box(high, "H1", 0, 0, 300, 300);
    GameObject* l1 = Box(low, "L1", 0, 0, 300, 300);
    Box(l1, "L1a", 0, 0, 200, 200);
    Box(low, "L2", 100, 100, 300, 300);
    GameObject* nested = Box(l1, "Nested", 50, 50, 100, 100, false);
    auto* nc = nested->AddComponent<Canvas>();
    nc->overrideSorting = true;
    nc->sortingOrder = 20;
    Box(nested, "N1", 0, 0, 100, 100);
    std::vector<Graphic*> order;
    Canvas::CollectDrawOrder(order);
    std::vector<std::string> names;
    for (Graphic* g : order)
        names.push_back(g->gameObject()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"L1", "L1a", "L2", "H1", "N1"}));
    // Wherever the pointer is, it hits the last graphic drawn there.
    for (float x = 25; x < 400; x += 50)
        for (float y = 25; y < 400; y += 50) {
            std::string last;
            for (Graphic* g : order)
                if (g->rectTransform()->ContainsScreenPoint({x, y})) last = g->gameObject()->name;
            EXPECT_EQ(TopAt({x, y}), last) << x << "," << y;
        }
}

TEST_F(HitTest, GroupsThatDoNotBlockLetThePointerThrough) {
    Canvas* canvas = MakeCanvas("Canvas");
    Box(canvas, "Below", 0, 0, 400, 400);
    GameObject* panel = Box(canvas, "Panel", 0, 0, 400, 400);
    Box(panel, "PanelChild", 0, 0, 100, 100);
    auto* group = panel->AddComponent<CanvasGroup>();
    EXPECT_EQ(TopAt({200, 200}), "Panel");
    group->blocksRaycasts = false;
    EXPECT_EQ(TopAt({200, 200}), "Below");
    EXPECT_EQ(TopAt({50, 50}), "Below");
    // A child group that ignores its parents blocks again.
    auto* childGroup =
        panel->transform()->Find("PanelChild")->gameObject()->AddComponent<CanvasGroup>();
    childGroup->ignoreParentGroups = true;
    EXPECT_EQ(TopAt({50, 50}), "PanelChild");
    // A disabled group has no say.
    group->SetEnabled(false);
    EXPECT_EQ(TopAt({200, 200}), "Panel");
}

TEST_F(HitTest, HiddenDisabledAndNonTargetGraphicsAreNotHit) {
    Canvas* canvas = MakeCanvas("Canvas");
    Box(canvas, "Below", 0, 0, 400, 400);
    GameObject* top = Box(canvas, "Top", 0, 0, 400, 400);
    auto* image = top->GetComponent<Image>();
    image->raycastTarget = false;
    EXPECT_EQ(TopAt({10, 10}), "Below");
    image->raycastTarget = true;
    image->SetEnabled(false);
    EXPECT_EQ(TopAt({10, 10}), "Below");
    image->SetEnabled(true);
    top->SetActive(false);
    EXPECT_EQ(TopAt({10, 10}), "Below");
    top->SetActive(true);
    World::Instance().Destroy(top);
    // Destroyed this frame: still answering, but no longer in the way.
    EXPECT_EQ(TopAt({10, 10}), "Below");
    // A canvas that is switched off takes its whole tree out.
    canvas->SetEnabled(false);
    EXPECT_EQ(TopAt({10, 10}), "");
}

// Lets the pointer through a hole in the middle of its graphic, as a pierced overlay does.
class Hole : public Component, public RaycastFilter {
public:
    bool IsRaycastLocationValid(Vector2 p, const Component*) const override {
        return !(p.x > 100 && p.x < 200 && p.y > 100 && p.y < 200);
    }
};

TEST_F(HitTest, FiltersHooksAndMasksNarrowWhereAGraphicIsHit) {
    Canvas* canvas = MakeCanvas("Canvas");
    Box(canvas, "Below", 0, 0, 1000, 1000);
    GameObject* cover = Box(canvas, "Cover", 0, 0, 300, 300);
    cover->AddComponent<Hole>();
    EXPECT_EQ(TopAt({50, 50}), "Cover");
    EXPECT_EQ(TopAt({150, 150}), "Below");

    // The hook on the graphic itself.
    GameObject* right = Box(canvas, "Right", 400, 0, 300, 300);
    right->GetComponent<Image>()->hitTestFilter = [](Vector2 p) { return p.y > 150; };
    EXPECT_EQ(TopAt({500, 200}), "Right");
    EXPECT_EQ(TopAt({500, 100}), "Below");

    // A mask hides the part of its subtree outside itself, rows scrolled away included.
    GameObject* view = Box(canvas, "View", 0, 500, 200, 200, false);
    view->AddComponent<RectMask2D>();
    Box(view, "Row", 0, -100, 200, 400);
    EXPECT_EQ(TopAt({100, 600}), "Row");
    EXPECT_EQ(TopAt({100, 450}), "Below");
}

TEST_F(HitTest, ATextChildIsHitAndItsButtonParentTakesThePress) {
    Canvas* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button* button = MakeButton(canvas, "Button", 0, 0, 300, 100, &clicks);
    GameObject* label = Box(button, "Label", 0, 0, 300, 100, false);
    label->AddComponent<Text>()->SetText("Go");
    EXPECT_EQ(TopAt({150, 50}), "Label");
    EXPECT_EQ(events().PressReceiverAt({150, 50}), button->gameObject());
    events().ClickAt({150, 50});
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
