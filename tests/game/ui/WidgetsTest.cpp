// The small UI pieces: the icon flight's count and timing, counting and popping numbers, the
// active-state proxy, the hole that lets touches through, the text set by key, the watch for an
// animation's end, the sliding tip button and the breathing scale.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "engine/graphics/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameStart.h"
#include "game/core/ObjectPool.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/ui/AnimMeshText.h"
#include "game/ui/AnimText.h"
#include "game/ui/AnimatorExtension.h"
#include "game/ui/BaseMoveBtn.h"
#include "game/ui/BezierMath.h"
#include "game/ui/BezierObj.h"
#include "game/ui/BezierUiFlyProxy.h"
#include "game/ui/EventPenetrateProxy.h"
#include "game/ui/LangProxy.h"
#include "game/ui/ObjActiveProxy.h"
#include "game/ui/ScaleProxy.h"
#include "tests/support/RuntimeFixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Exercises the small UI components one at a time, without a game scene. A test builds its object
// from inline JSON through Make, or directly in the World, calls the component, steps time with
// Frames and reads the visible result: text, font size, position or active state. SetUp has to
// register the game components before Make can name their types in a template, and it points the
// resource root at the temporary directory. That root is shared static state, so TearDown puts the
// earlier one back.
class Widgets : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        game::RegisterGameComponents();
        // Read before SetRoot replaces it; afterwards the earlier root could no longer be
        // recovered.
        previousRoot = engine::Resources::Root();
        engine::Resources::SetRoot(tempDir);
    }
    void TearDown() override {
        // The base fixture is torn down first, while the resource root still points at the
        // temporary directory.
        RuntimeFixture::TearDown();
        engine::Resources::SetRoot(previousRoot);
    }
    // Gives null when the JSON does not parse. The template dies with this call and only the
    // instantiated object stays. An exception from a component that rejects its settings passes
    // through to the caller, which the ScaleProxy test relies on.
    static GameObject* Make(const char* json) {
        std::unique_ptr<engine::Template> t = engine::Template::Parse(json, "test");
        return t ? engine::Prefabs::Instantiate(*t) : nullptr;
    }
    std::filesystem::path previousRoot;
};

TEST_F(Widgets, BezierCurvesMeetTheirEndsAndBlendTheirControlPoints) {
    const Vector3 a{0, 0, 0}, b{2, 4, 0}, c{4, 0, 0}, d{6, 4, 2};
    EXPECT_EQ(game::BezierMath::Bezier_2(a, b, c, 0), a);
    EXPECT_EQ(game::BezierMath::Bezier_2(a, b, c, 1), c);
    // At the halfway point the quadratic weights are 1, 2 and 1 over 4: x = (0 + 2*2 + 4) / 4 = 2
    // and y = (0 + 2*4 + 0) / 4 = 2. The curve is pulled towards b but does not touch it.
    EXPECT_EQ(game::BezierMath::Bezier_2(a, b, c, 0.5f), (Vector3{2, 2, 0}));
    Vector3 out;
    game::BezierMath::Bezier_3ref(out, a, b, c, d, 0.5f);
    // (a + 3b + 3c + d) / 8
    EXPECT_NEAR(out.x, 3.0f, 1e-5f);
    // With the same weights x = (0 + 6 + 12 + 6) / 8 = 3, y = (0 + 12 + 0 + 4) / 8 = 2 and z = 2 /
    // 8 = 0.25, since only d has a depth.
    EXPECT_NEAR(out.y, 2.0f, 1e-5f);
    EXPECT_NEAR(out.z, 0.25f, 1e-5f);
    EXPECT_EQ(game::BezierMath::Bezier_3(a, b, c, d, 1), d);
}

TEST_F(Widgets, AFlightHasThreeToFifteenIconsLeavingATenthApartAndLandingASecondLater) {
    WriteFile("Prefab/UI/FlyTest.json", R"({"name": "FlyTest", "children": [{"name": "Icon"}]})");
    game::ObjectPool::Instance()->Init();
    GameObject* target = engine::World::Instance().CreateGameObject("Target");
    target->transform()->SetPosition({100, 50, 0});
    game::BezierUiFlyProxy proxy("UI", "FlyTest", target->transform());

    struct Case {
        int count, flown;
    };
    // One case below the lower limit, one between the limits and one above the upper: 1 is raised
    // to 3, 5 stays as it is and 40 is cut to 15.
    for (Case c : {Case{1, 3}, Case{5, 5}, Case{40, 15}}) {
        proxy.ShowFly({0, 0, 0}, c.count);
        std::vector<game::BezierObj*> flying;
        engine::World::Instance().FindObjectsOfType(flying);
        ASSERT_EQ(static_cast<int>(flying.size()), c.flown) << c.count;
        Frames(200);  // every flight lands and goes back to the pool
    }

    proxy.ShowFly({0, 0, 0}, 40);
    std::vector<game::BezierObj*> icons;
    engine::World::Instance().FindObjectsOfType(icons);
    ASSERT_EQ(icons.size(), 15u);
    // Two different states: an icon's child stays hidden until its turn to leave, while the flight
    // object itself is active from the start and goes inactive on landing. Index 0 is taken to be
    // the first to leave and 14 the last, so the checks depend on the order in which
    // FindObjectsOfType returns them.
    auto shown = [&](int i) { return icons[i]->gameObject()->child(0)->activeSelf(); };
    auto live = [&](int i) { return icons[i]->gameObject()->activeInHierarchy(); };
    // Steps of 0.05 s keep the tenths clear of the step boundaries.
    const float dt = 0.05f;
    Frames(1, dt);
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
    // Icon i leaves after i tenths of a second, so icon 14 is due at 1.4 s. After 1 + 27 steps the
    // clock is just at that mark and the icon is still hidden; the next step shows it.
    Frames(27, dt);  // 1.40 s
    EXPECT_FALSE(shown(14));
    Frames(1, dt);  // 1.45 s
    EXPECT_TRUE(shown(14));
    EXPECT_FALSE(live(0));  // the first landed at 1 s
    // Leaving at 1.4 s and flying for one second, the last icon lands at 2.4 s. The checks at 2.35
    // s and 2.45 s lie on either side of that.
    Frames(18, dt);         // 2.35 s
    EXPECT_TRUE(live(14));
    Frames(2, dt);  // 2.45 s
    EXPECT_FALSE(live(14));
}

TEST_F(Widgets, AnimTextJumpsSmallStepsCountsLargeOnesAndJumpsAfterBeingHidden) {
    GameObject* go = Make(R"({"name": "N", "components": [{"type": "Text", "fontSize": 40},
                                                          {"type": "AnimText"}]})");
    auto* anim = go->GetComponent<game::AnimText>();
    auto* text = go->GetComponent<engine::Text>();
    anim->SetTarget(100, false);  // the first value always jumps
    EXPECT_EQ(text->text(), "100");
    anim->SetTarget(102, false);
    EXPECT_EQ(text->text(), "102");
    anim->SetTarget(500, false);
    // A step of 398 is counted, unlike the step of 2 before it. SetTarget only starts the count;
    // the text first changes when a frame runs.
    EXPECT_EQ(text->text(), "102");
    Frames(6, 0.02f);  // 0.12 s of 0.2
    const double mid = std::stod(text->text());
    EXPECT_GT(mid, 102);
    EXPECT_LT(mid, 500);
    // Twelve steps make 0.24 s, past the 0.2 s of the count, so the text must be the exact target
    // and the running flag cleared.
    Frames(6, 0.02f);
    EXPECT_EQ(text->text(), "500");
    EXPECT_FALSE(anim->startAnim);

    // Hiding the object makes the next value a first value again. Without that, the step from 500
    // to 9000 would count up instead of jumping.
    go->SetActive(false);
    go->SetActive(true);
    anim->SetTarget(9000, false);
    EXPECT_EQ(text->text(), "9000");
}

TEST_F(Widgets, APoppedStringReturnsTheFontToExactlyItsOwnSize) {
    GameObject* go = Make(R"({"name": "N", "components": [{"type": "Text", "fontSize": 37},
                                                          {"type": "AnimText"}]})");
    auto* anim = go->GetComponent<game::AnimText>();
    auto* text = go->GetComponent<engine::Text>();
    anim->SetString("x2");
    EXPECT_EQ(text->text(), "x2");
    // The size is sampled after every frame because the dip is brief: within 20 frames, a third of
    // a second, the font shrinks below 10 and is back at 37. The size is an integer, so the exact
    // check at the end would show any rounding lost on the way.
    int smallest = 37;
    for (int i = 0; i < 20; ++i) {
        Frames(1, 1.0f / 60.0f);
        smallest = std::min(smallest, text->fontSize);
    }
    EXPECT_LT(smallest, 10);
    EXPECT_EQ(text->fontSize, 37);
    anim->SetString("x2");  // the same text does not pop again
    Frames(1);
    EXPECT_EQ(text->fontSize, 37);
}

// The scene's coin amounts count for a whole second, as coin texts, and pop back to their size.
TEST_F(Widgets, AnimMeshTextCountsForASecondAndPopsBackToItsOwnSize) {
    GameObject* go = Make(R"({"name": "N", "components": [{"type": "TextMesh", "fontSize": 8},
                                                          {"type": "AnimMeshText"}]})");
    auto* anim = go->GetComponent<game::AnimMeshText>();
    auto* text = go->GetComponent<engine::TextMesh>();
    anim->SetTarget(1000);
    EXPECT_EQ(text->text(), game::ToolMgr::GetCoinString(1000));
    anim->SetTarget(5000);
    Frames(25, 0.02f);  // 0.5 s of 1
    EXPECT_GT(anim->curValue, 1000);
    EXPECT_LT(anim->curValue, 5000);
    // 51 steps of 0.02 s make 1.02 s, one step beyond the full second, so float rounding in the
    // summed time cannot leave the count unfinished.
    Frames(26, 0.02f);
    EXPECT_EQ(text->text(), game::ToolMgr::GetCoinString(5000));

    anim->SetString("+5");
    EXPECT_EQ(text->text(), "+5");
    // The new string shows at once and the pop follows: near its smallest after 0.5 s, and back at
    // 8 by 1.1 s.
    Frames(25, 0.02f);
    EXPECT_LT(text->fontSize, 2);
    Frames(30, 0.02f);
    EXPECT_FLOAT_EQ(text->fontSize, 8);
}

TEST_F(Widgets, ObjActiveProxyCallsBackOnlyOnARealChange) {
    GameObject* go = engine::World::Instance().CreateGameObject("Dot");
    std::vector<bool> calls;
    game::ObjActiveProxy proxy(go, true, [&](bool v) { calls.push_back(v); });
    EXPECT_TRUE(go->activeSelf());
    // The object is already active, so nothing changes and the callback stays silent although the
    // second argument asks for it.
    proxy.SetActive(true, true);
    EXPECT_TRUE(calls.empty());
    // Here the state does change, but the second argument is false, which suppresses the callback.
    // Only a change together with true reports, and it passes the new state.
    proxy.SetActive(false, false);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_TRUE(calls.empty());
    proxy.SetActive(true, true);
    EXPECT_EQ(calls, std::vector<bool>{true});
}

// Cover is the later sibling, so it lies over Below and takes the press first. The hole's image is
// no raycast target itself; it only supplies the area in which the cover lets go.
TEST_F(Widgets, APenetratingCoverPassesTouchesInsideItsHoleToWhatLiesBelow) {
    GameObject* root = Make(R"({"name": "Canvas", "components": [
        {"type": "Canvas"}, {"type": "CanvasScaler", "uiScaleMode": "ConstantPixelSize"}],
      "children": [
        {"name": "Below", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]},
                                         {"type": "Button"}, {"type": "Image"}]},
        {"name": "Cover", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]},
                                         {"type": "Image"}, {"type": "Button"},
                                         {"type": "EventPenetrateProxy"}],
         "children": [{"name": "Hole", "components": [
             {"type": "RectTransform", "sizeDelta": [100, 100]},
             {"type": "Image", "raycastTarget": false}]}]}]})");
    ASSERT_NE(root, nullptr);
    GameObject* below = root->transform()->Find("Below")->gameObject();
    GameObject* cover = root->transform()->Find("Cover")->gameObject();
    auto* proxy = cover->GetComponent<game::EventPenetrateProxy>();
    Frames(1);
    engine::Vector2 centre;
    ASSERT_TRUE(below->GetComponent<engine::RectTransform>()->GetScreenCenter(centre));
    auto& es = engine::EventSystem::current();
    EXPECT_EQ(es.PressReceiverAt(centre), cover);  // no hole yet
    proxy->SetTarget(
        root->transform()->Find("Cover/Hole")->gameObject()->GetComponent<engine::Image>());
    EXPECT_EQ(es.PressReceiverAt(centre), below);
    // The hole is 100 wide and reaches 50 from the centre, the cover 200. A point 120 to the right
    // is therefore outside the hole but still on the cover.
    EXPECT_EQ(es.PressReceiverAt(centre + engine::Vector2{120, 0}), cover);
}

TEST_F(Widgets, LangProxySetsItsTextByKeyAndComplainsAboutAMissingOne) {
    GameObject* go = Make(R"({"name": "T", "components": [
        {"type": "Text", "text": "提示"}, {"type": "LangProxy", "key": "关闭"}]})");
    EXPECT_EQ(go->GetComponent<engine::Text>()->text(), "关闭");
    // Without a key of its own, the proxy takes the text already in its Text component as the key.
    auto* own = Make(R"({"name": "U", "components": [
        {"type": "Text", "text": "提示"}, {"type": "LangProxy"}]})");
    EXPECT_EQ(own->GetComponent<game::LangProxy>()->langKey, "提示");
    // Both streams are captured, so the check does not depend on which one the log writes to. Here
    // the Text is missing, not the key: SetText has to report the null and return.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    game::Util::SetText(nullptr, "提示");
    const std::string log =
        testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Can not set text: null string: 提示"), std::string::npos) << log;
}

TEST_F(Widgets, AnActionRunsWhenTheStateItWaitedForHasPlayedOut) {
    GameObject* go = Make(R"({"name": "A", "components": [{"type": "Animator",
        "parameters": [{"name": "Press", "type": "Trigger"}], "default": "Idle",
        "states": [{"name": "Idle", "length": 1, "loop": true},
                   {"name": "Press", "length": 0.3, "transitions": [{"to": "Idle", "exitTime": 1}]}],
        "anyState": [{"to": "Press", "trigger": "Press"}]}]})");
    auto* animator = go->GetComponent<engine::Animator>();
    Frames(1);
    int done = 0;
    // Press lasts 0.3 s and then leaves for Idle. The action is still waiting at 0.24 s, has run
    // by 0.36 s, and does not run again while Idle loops.
    game::AnimatorExtension::Play(animator, "Press", [&] { ++done; });
    Frames(12, 0.02f);  // 0.24 s: still pressing
    EXPECT_EQ(done, 0);
    Frames(6, 0.02f);
    EXPECT_EQ(done, 1);
    Frames(30);
    EXPECT_EQ(done, 1);
    // A watch on an animator that goes away is dropped without running.
    game::AnimatorExtension::Play(animator, "Press", [&] { ++done; });
    Frames(1);
    engine::World::Instance().Destroy(go);
    Frames(30);
    EXPECT_EQ(done, 1);
}

TEST_F(Widgets, ATipButtonSlidesInFromItsSideAndOutBeforeItsAction) {
    GameObject* go = Make(R"({"name": "Tip", "components": [{"type": "RectTransform"},
        {"type": "BaseMoveBtn"}], "children": [{"name": "Root",
        "components": [{"type": "RectTransform"}]}]})");
    auto* btn = go->GetComponent<game::BaseMoveBtn>();
    auto* root = go->transform()->Find("Root")->gameObject()->GetComponent<engine::RectTransform>();
    // The same button is used for both sides, so the second pass starts with Root resting at -200.
    // Init has to come before Show, which places Root at the new side at once, before any frame
    // runs.
    for (bool left : {true, false}) {
        const float side = left ? -200.0f : 200.0f;
        btn->Init(left);
        btn->Show();
        EXPECT_FLOAT_EQ(root->anchoredPosition().x, side);
        Frames(20);
        EXPECT_FLOAT_EQ(root->anchoredPosition().x, 0);
        bool hidden = false;
        // The action waits for the slide to end: not yet run after 10 frames, run after 20, with
        // Root back at its side.
        btn->Hide([&] { hidden = true; });
        Frames(10);
        EXPECT_FALSE(hidden);
        Frames(10);
        EXPECT_TRUE(hidden);
        EXPECT_FLOAT_EQ(root->anchoredPosition().x, side);
    }
}

TEST_F(Widgets, AScaleProxyBreathesBetweenItsLimits) {
    GameObject* go = Make(R"({"name": "S", "components": [
        {"type": "ScaleProxy", "minScale": 0.9, "maxScale": 1.1, "speed": 1}]})");
    // Both start outside the possible range, so the first sample replaces them. The frames need
    // not hit the exact extremes, hence the tolerance of 0.02.
    float lo = 10, hi = 0;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        const float s = go->transform()->localScale().x;
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    EXPECT_NEAR(hi, 1.1f, 0.02f);
    EXPECT_NEAR(lo, 0.9f, 0.02f);
    // A minimum above the maximum is refused with an exception while the object is being made.
    EXPECT_ANY_THROW(Make(R"({"name": "B", "components": [
        {"type": "ScaleProxy", "minScale": 2, "maxScale": 1}]})"));
}

}  // namespace
