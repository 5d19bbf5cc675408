// Rectangles and the hit test's look-ups are cached; every change a rectangle depends on must
// reach a reader far below it, without a frame or a hit test in between: a resize, a re-parent
// further up, a screen change, a canvas switched off while its object was inactive, and
// components that come and go.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class RectCache : public ui_test::UiTest {
protected:
    // A rectangle stretched over its parent, `inset` in from every side.
    static RectTransform* Stretched(Transform* parent, const char* name, float inset) {
        GameObject* go = World::Instance().CreateGameObject(name, parent);
        auto* rt = RectTransform::Ensure(go);
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetSizeDelta({-2 * inset, -2 * inset});
        rt->SetAnchoredPosition({0, 0});
        return rt;
    }

    static std::string TopAt(Vector2 p) {
        GameObject* hit = events().RaycastTop(p);
        return hit ? hit->name : "";
    }
};

void ExpectSize(const RectTransform* rt, float w, float h, const char* when) {
    SCOPED_TRACE(when);
    Rect r = rt->rect();
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(RectCache, AReaderFarBelowSeesEveryChangeAboveIt) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* a = Stretched(canvas->transform(), "A", 0);
    RectTransform* b = Stretched(a->transform(), "B", 10);
    RectTransform* c = Stretched(b->transform(), "C", 5);
    ExpectSize(c, 1050, 1890, "warm");
    ExpectSize(c, 1050, 1890, "read again from the cache");

    a->SetSizeDelta({-100, -200});
    ExpectSize(c, 950, 1690, "the top of the chain resized");

    a->SetAnchorMax({0.5f, 1});
    ExpectSize(c, 410, 1690, "its anchors moved");

    // The screen changes; nothing lays the canvas out but this read.
    UiScreen::SetSize({720, 1280});
    ExpectSize(c, 230, 1050, "the screen changed");

    // The middle of the chain moves under a fixed 500 x 400 box, keeping its local values.
    GameObject* box = Box(canvas, "Box", 0, 0, 500, 400, false);
    b->transform()->SetParent(box->transform(), false);
    ExpectSize(c, 470, 370, "a parent two levels up changed");

    // The box itself moves under a stretched 300 x 300 holder: a change three levels up.
    GameObject* holder = Box(canvas, "Holder", 0, 0, 300, 300, false);
    auto* brt = RectTransform::Of(box);
    brt->SetAnchorMin({0, 0});
    brt->SetAnchorMax({1, 1});
    brt->SetSizeDelta({0, 0});
    box->transform()->SetParent(holder->transform(), false);
    ExpectSize(c, 270, 270, "a parent three levels up changed");

    // A rectangle in the middle goes: the child measures against the object above it.
    World::Instance().DestroyImmediate(static_cast<Component*>(brt));
    ExpectSize(c, -30, -30, "the rectangle between went");
}

TEST_F(RectCache, ACanvasSwitchedOffWhileInactiveHandsTheScreenToTheCanvasBelow) {
    Canvas* outer = MakeCanvas("Outer");
    GameObject* panel = Box(outer, "Panel", 0, 0, 300, 200, false);
    panel->AddComponent<Canvas>();
    RectTransform* inside = Stretched(panel->transform(), "Inside", 0);
    ExpectSize(inside, 300, 200, "nested: the panel's own size");

    // No callback reaches a component of an inactive object; the flag changes all the same.
    outer->gameObject()->SetActive(false);
    outer->SetEnabled(false);
    outer->gameObject()->SetActive(true);
    ExpectSize(inside, 1080, 1920, "the panel's canvas is a root now and takes the screen");
}

class Hole : public Component, public RaycastFilter {
public:
    bool IsRaycastLocationValid(Vector2 p, const Component*) const override { return p.x > 100; }
};

TEST_F(RectCache, ComponentsThatComeAndGoAreSeenByTheNextHitTest) {
    Canvas* canvas = MakeCanvas("Canvas");
    Box(canvas, "Below", 0, 0, 1000, 1000);
    GameObject* top = Box(canvas, "Top", 0, 0, 300, 300, false);
    EXPECT_EQ(TopAt({50, 50}), "Below");

    auto* image = top->AddComponent<Image>();
    EXPECT_EQ(TopAt({50, 50}), "Top");

    // A second graphic on the same object, then the first goes: the second still answers.
    top->AddComponent<Text>()->SetText("x");
    World::Instance().DestroyImmediate(static_cast<Component*>(image));
    EXPECT_EQ(TopAt({50, 50}), "Top");

    // A filter on the parent of the graphic, added after the hit tests above.
    GameObject* child = Box(top, "Child", 0, 0, 300, 300);
    EXPECT_EQ(TopAt({50, 50}), "Child");
    top->AddComponent<Hole>();
    EXPECT_EQ(TopAt({50, 50}), "Below");
    EXPECT_EQ(TopAt({150, 50}), "Child");

    // A group that lets the pointer through, added later, and then switched back.
    auto* group = child->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(TopAt({150, 50}), "Top");
    World::Instance().DestroyImmediate(static_cast<Component*>(group));
    EXPECT_EQ(TopAt({150, 50}), "Child");
}

}  // namespace
