// Tweens of UI values: group alpha, graphic colour and alpha, image fill, anchored position;
// each dies with the component it changes.
#include <gtest/gtest.h>

#include "engine/anim/TweenManager.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

// Checks the tweens of UI components from their start values to their ends, and that each one ends
// with the component it changes. The first test runs five at once on one window with game time
// stopped, as all are set to unscaled time, and compares them a third of the way and after the
// end. The second destroys a component and then a whole object under running tweens. It also shows
// that a null component gives an inactive handle instead of a running tween.
class UiTweens : public ui_test::UiTest {};

TEST_F(UiTweens, WindowStyleFadesAndFillsRunOnUnscaledTime) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* window = Box(canvas, "Win", 0, 0, 500, 500);
    auto* group = window->AddComponent<CanvasGroup>();
    group->alpha = 0;
    Image* bar = window->GetComponent<Image>();
    bar->SetFillAmount(0.2f);
    Text* label = Box(window, "Label", 0, 0, 100, 40, false)->AddComponent<Text>();
    label->color = Color(0.2f, 0.4f, 0.6f, 1);
    auto* rect = window->GetComponent<RectTransform>();
    rect->SetAnchoredPosition({-200, 0});

    int opened = 0;
    DOFade(group, 1, 0.3f).SetEase(Ease::Linear).SetUpdate(true).OnComplete([&] { ++opened; });
    DOFillAmount(bar, 0.8f, 0.3f).SetEase(Ease::Linear).SetUpdate(true);
    // The Graphic form of DOFade changes only the alpha of the colour, so red, green and blue must
    // come through unchanged.
    DOFade(static_cast<Graphic*>(label), 0, 0.3f).SetEase(Ease::Linear).SetUpdate(true);
    DOAnchorPos(rect, {0, 0}, 0.3f).SetEase(Ease::Linear).SetUpdate(true);
    // Keeps the default curve, unlike the others, so this colour is compared only at its end.
    DOColor(bar, Color::red(), 0.3f).SetUpdate(true);
    Time::SetTimeScale(0);
    Frames(1, 0.1f);
    // One frame is 0.1 s of 0.3 s, a third: the group goes from 0 to 1/3, the fill from 0.2 to
    // 0.4, the label's alpha from 1 to 2/3 and x from -200 to about -133.3.
    EXPECT_NEAR(group->alpha, 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(bar->fillAmount(), 0.4f, 1e-5f);
    EXPECT_NEAR(label->color.a, 2.0f / 3.0f, 1e-5f);
    EXPECT_EQ(label->color.b, 0.6f);  // only the alpha fades
    EXPECT_NEAR(rect->anchoredPosition().x, -200.0f * 2 / 3, 1e-3f);
    // Goes to 0.4 s, past the end, so the values must be exactly the end values and opened must
    // stay at 1.
    Frames(3, 0.1f);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(bar->fillAmount(), 0.8f);
    EXPECT_EQ(label->color, Color(0.2f, 0.4f, 0.6f, 0));
    EXPECT_EQ(rect->anchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(bar->color, Color::red());
    EXPECT_EQ(opened, 1);
}

TEST_F(UiTweens, ATweenDiesWithItsComponentAndNothingIsRefusedQuietly) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* box = Box(canvas, "Box", 0, 0, 10, 10);
    auto* group = box->AddComponent<CanvasGroup>();
    Tween fade = DOFade(group, 0, 1);
    Tween fill = DOFillAmount(box->GetComponent<Image>(), 0, 1);
    Frames(1, 0.1f);
    // Deferred, so the component goes at the end of the next frame; the Image on the same object
    // stays, and its tween with it.
    World::Instance().Destroy(static_cast<Component*>(group));
    Frames(1, 0.1f);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(fill.IsActive());
    World::Instance().DestroyImmediate(box);
    EXPECT_FALSE(fill.IsActive());
    // The cast gives the null pointer a type, without which the compiler could not choose between
    // the forms of DOFade.
    EXPECT_FALSE(DOFade(static_cast<CanvasGroup*>(nullptr), 1, 1).IsActive());
    EXPECT_FALSE(DOFillAmount(nullptr, 1, 1).IsActive());
    Frames(2, 0.1f);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

}  // namespace
