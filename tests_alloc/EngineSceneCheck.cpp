// A busy engine scene, with no game code in it, allocates nothing per frame once it has
// settled: tweens restarted as they end, animators switched by triggers, colliders walking in
// and out of trigger zones, agents sent back and forth round an obstacle, and a UI with images,
// texts, tweened fills and fades, and a button clicked now and then; the animators play clips
// that move, turn, scale, colour, fade and switch their objects.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/TweenShortcuts.h"
#include "engine/anim/UiTweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Template.h"
#include "engine/compose/EngineComponents.h"
#include "engine/core/App.h"
#include "engine/core/Handler.h"
#include "engine/core/Random.h"
#include "engine/core/Reset.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreen.h"
#include "tests_alloc/AllocCounter.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// A walker's controller: runs on "Run", gets hit from any state and runs on afterwards. The
// running, waving and hurt states play clips on the walker's body and flag.
const char* kWalker = R"({"name": "Walker", "components": [
  {"type": "SphereCollider", "radius": 0.5},
  {"type": "Animator",
   "parameters": [{"name": "Run", "type": "Trigger"}, {"name": "Hit", "type": "Trigger"},
                  {"name": "Show", "type": "Bool"}],
   "default": "Idle",
   "states": [
     {"name": "Idle", "length": 1, "loop": true,
      "transitions": [{"to": "Run", "trigger": "Run"},
                      {"to": "Wave", "bool": "Show", "value": true, "duration": 0.2}]},
     {"name": "Run", "clip": {"length": 0.8, "loop": true, "curves": [
       {"path": "Body", "property": "position", "keys": [[0, [0, 0, 0]], [0.4, [0, 0.2, 0]], [0.8, [0, 0, 0]]]},
       {"path": "Body", "property": "rotation", "interpolation": "Smooth",
        "keys": [[0, [10, 0, -5]], [0.4, [10, 0, 5]], [0.8, [10, 0, -5]]]}]}},
     {"name": "Wave", "transitions": [{"to": "Idle", "bool": "Show", "value": false, "exitTime": 0.5}],
      "clip": {"length": 1.5, "loop": true, "curves": [
       {"path": "Body/Flag", "property": "active", "keys": [[0, true], [0.75, false]]},
       {"path": "Body", "property": "position", "keys": [[0, [0, 0, 0]]]}]}},
     {"name": "Hurt", "transitions": [{"to": "Run", "exitTime": 1}], "clip": {"curves": [
       {"path": "Body", "property": "scale", "keys": [[0, [1, 1, 1]], [0.25, [1.2, 0.8, 1.2]], [0.5, [1, 1, 1]]]}]}}],
   "anyState": [{"to": "Hurt", "trigger": "Hit", "canTransitionToSelf": false}]}],
  "children": [{"name": "Body", "children": [{"name": "Flag"}]}]})";

// The button's own press: a dip in size and a flash of its image and group.
const char* kPressButton = R"({"name": "Button", "components": [
  {"type": "Image"}, {"type": "CanvasGroup"}, {"type": "Button"},
  {"type": "Animator", "parameters": [{"name": "Press", "type": "Trigger"}], "default": "Idle",
   "states": [{"name": "Idle", "length": 1, "loop": true},
              {"name": "Press", "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0.1}],
               "clip": {"curves": [
                 {"path": "", "property": "scale", "keys": [[0, [1, 1, 1]], [0.1, [0.9, 0.9, 1]], [0.3, [1, 1, 1]]]},
                 {"path": "", "property": "alpha", "keys": [[0, 1], [0.1, 0.6], [0.3, 1]]},
                 {"path": "", "property": "groupAlpha", "keys": [[0, 1], [0.3, 0.9]]},
                 {"path": "", "property": "color", "keys": [[0, [1, 1, 1, 1]], [0.3, [1, 0.9, 0.8, 1]]]}]}}],
   "anyState": [{"to": "Press", "trigger": "Press"}]}]})";

// Counts what a trigger zone hears.
class ZoneCounter : public Component {
public:
    void OnTriggerEnter(Collider*) override { ++enters; }
    void OnTriggerExit(Collider*) override { ++exits; }
    int enters = 0;
    int exits = 0;
};

// Drives the scene as a game would, from its own Update.
class SceneDriver : public Component {
public:
    std::vector<Transform*> movers;
    std::vector<Tween> moves;
    std::vector<int> legs;
    std::vector<Animator*> animators;
    std::vector<NavMeshAgent*> agents;
    NavMeshObstacle* fence = nullptr;
    int fenceChanges = 0;
    Image* fill = nullptr;
    CanvasGroup* group = nullptr;
    Text* counter = nullptr;
    Vector2 buttonPoint;
    int completed = 0;
    int sent = 0;
    std::array<Collider*, 16> overlaps{};
    int overlapHits = 0;

    void Update() override {
        int frame = Time::frameCount();
        for (size_t i = 0; i < movers.size(); ++i) {
            if (moves[i].IsActive()) continue;
            // From side to side across the zones, at speeds that keep the walkers apart.
            float side = (++legs[i] + static_cast<int>(i)) % 2 ? 1.0f : -1.0f;
            Vector3 to{side * 8.0f, 0, static_cast<float>(i % 10) * 2.0f - 9.0f};
            moves[i] = DOMove(movers[i], to, 0.5f + static_cast<float>(i % 5) * 0.2f)
                           .SetEase(Ease::InOutQuad)
                           .OnComplete([this] { ++completed; });
        }
        for (size_t i = 0; i < animators.size(); ++i) {
            int phase = (frame + static_cast<int>(i) * 3) % 90;
            if (phase == 0) animators[i]->SetTrigger("Run");
            if (phase == 30) animators[i]->SetTrigger("Hit");
            if (phase == 45) animators[i]->SetBool("Show", (frame / 90) % 2 == 0);
        }
        if (frame % 50 == 25) {
            fence->SetEnabled(!fence->enabled());
            ++fenceChanges;
        }
        if (frame % 120 == 0) {
            for (size_t i = 0; i < agents.size(); ++i) {
                float side = (frame / 120 + static_cast<int>(i)) % 2 ? 1.0f : -1.0f;
                agents[i]->SetDestination({side * 14.0f, 0, static_cast<float>(i % 6) * 3 - 8});
            }
            ++sent;
        }
        if (frame % 60 == 0) {
            DOFillAmount(fill, fill->fillAmount() > 0.5f ? 0.0f : 1.0f, 0.8f);
            DOFade(group, group->alpha > 0.5f ? 0.3f : 1.0f, 0.5f);
            // Only a text that changes is set, and a short one stays in the string itself.
            counter->SetText(std::to_string(completed % 1000));
        }
        if (frame % 45 == 0) EventSystem::current().ClickAt(buttonPoint);
        overlapHits += Physics::OverlapSphereNonAlloc({0, 0, 0}, 4.0f, overlaps);
    }
};

GameObject* UiBox(Transform* parent, const char* name, Vector2 at, Vector2 size) {
    GameObject* go = World::Instance().CreateGameObject(name, parent);
    auto* rt = RectTransform::Ensure(go);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return go;
}

class EngineScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetRuntime();
        RegisterEngineComponents();
        ConnectUiToCameras();
        Random::InitState(7);
        UiScreen::SetSize({1080, 1920});
        World& w = World::Instance();

        GameObject* cam = w.CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        cam->transform()->SetPosition({0, 20, -20});
        cam->transform()->SetEulerAngles({45, 0, 0});

        driver = w.CreateGameObject("Driver")->AddComponent<SceneDriver>();

        walker = Template::Parse(kWalker, "walker.json");
        for (int i = 0; i < 40; ++i) {
            GameObject* go = Prefabs::Instantiate(*walker);
            go->transform()->SetPosition(
                {static_cast<float>(i % 8) - 4, 0, static_cast<float>(i / 8)});
            driver->movers.push_back(go->transform());
            driver->moves.emplace_back();
            driver->legs.push_back(0);
            driver->animators.push_back(go->GetComponent<Animator>());
        }
        // Zones the walkers cross on their way from side to side.
        for (int i = 0; i < 4; ++i) {
            GameObject* zone = w.CreateGameObject("Zone");
            zone->transform()->SetPosition({static_cast<float>(i) * 4 - 6, 0, 0});
            auto* box = zone->AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->size = {1.5f, 2, 30};
            zones.push_back(zone->AddComponent<ZoneCounter>());
        }

        GameObject* level = w.CreateGameObject("Level");
        level->transform()->SetPosition({0, 0, 40});
        auto* surface = level->AddComponent<NavMeshSurface>();
        surface->SetSize({40, 40});
        surface->SetAgentRadius(0.4f);
        GameObject* building = w.CreateGameObject("Building", level->transform());
        building->AddComponent<NavMeshObstacle>()->SetSize({6, 8, 6});
        // Props over the rest of the ground, and a fence that breaks and is mended again.
        for (int i = 0; i < 60; ++i) {
            GameObject* prop = w.CreateGameObject("Prop", level->transform());
            prop->transform()->SetLocalPosition({-17.0f + static_cast<float>(i % 10) * 3.8f, 0,
                                                 -17.0f + static_cast<float>(i / 10) * 6.5f});
            if (std::fabs(prop->transform()->localPosition().x) < 5 &&
                std::fabs(prop->transform()->localPosition().z) < 5) {
                continue;
            }
            prop->AddComponent<NavMeshObstacle>()->SetSize({0.8f, 1, 0.6f});
        }
        GameObject* fence = w.CreateGameObject("Fence", level->transform());
        fence->transform()->SetLocalPosition({-8, 0, 0});
        driver->fence = fence->AddComponent<NavMeshObstacle>();
        driver->fence->SetSize({0.3f, 1, 8});
        for (int i = 0; i < 30; ++i) {
            GameObject* go = w.CreateGameObject("Agent", level->transform());
            go->transform()->SetLocalPosition(
                {-14.0f + static_cast<float>(i % 3), 0, static_cast<float>(i / 3) * 2 - 9});
            auto* agent = go->AddComponent<NavMeshAgent>();
            agent->SetSpeed(3);
            agent->SetAcceleration(20);
            agent->SetRadius(0.4f);
            driver->agents.push_back(agent);
        }

        GameObject* canvas = w.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* panel = UiBox(canvas->transform(), "Panel", {0, 0}, {1080, 400});
        panel->AddComponent<Image>();
        driver->group = panel->AddComponent<CanvasGroup>();
        for (int i = 0; i < 4; ++i)
            UiBox(panel->transform(), "Icon", {20.0f + 120 * i, 20}, {100, 100})
                ->AddComponent<Image>();
        driver->fill =
            UiBox(panel->transform(), "Fill", {600, 20}, {400, 40})->AddComponent<Image>();
        for (int i = 0; i < 3; ++i)
            UiBox(panel->transform(), "Label", {20, 150.0f + 60 * i}, {500, 50})
                ->AddComponent<Text>()
                ->SetText("Label");
        driver->counter =
            UiBox(panel->transform(), "Counter", {600, 150}, {300, 50})->AddComponent<Text>();
        pressButton = Template::Parse(kPressButton, "button.json");
        GameObject* button = Prefabs::Instantiate(*pressButton, panel->transform());
        auto* brt = button->GetComponent<RectTransform>();
        brt->SetAnchorMin({0, 0});
        brt->SetAnchorMax({0, 0});
        brt->SetPivot({0, 0});
        brt->SetSizeDelta({300, 100});
        brt->SetAnchoredPosition({600, 250});
        auto* press = button->GetComponent<Animator>();
        button->GetComponent<Button>()->onClick.Add(
            Handler<>(HandlerId::Tagged(this, 1), [this, press] {
                ++clicks;
                press->SetTrigger("Press");
            }));
        buttonAnimator = press;
        driver->buttonPoint = {750, 300};

        // The tween pool grows to the most tweens ever alive at once; a burst here takes it
        // there, as the first seconds of play would.
        Vector3 at = cam->transform()->position();
        for (int i = 0; i < 256; ++i)
            DOMove(cam->transform(), at, 0.01f);
        Frames(2);
    }
    void TearDown() override { engine::ResetRuntime(); }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            App::Frame(kStep);
    }

    std::unique_ptr<Template> walker;
    std::unique_ptr<Template> pressButton;
    Animator* buttonAnimator = nullptr;
    SceneDriver* driver = nullptr;
    std::vector<ZoneCounter*> zones;
    int clicks = 0;
};

// Settled means every walker has crossed both ways and every agent has been sent twice: the
// grid's columns, the trigger pair lists and the agents' paths keep the room they took then.
TEST_F(EngineScene, SettledFramesAllocateNothing) {
    Frames(300);
    alloc_check::Begin();
    Frames(600);
    alloc_check::Counts c = alloc_check::End();
    EXPECT_EQ(c.news, 0);
    EXPECT_EQ(c.sqlite, 0);

    // The scene did what it is here for, inside the window too.
    int enters = 0, exits = 0;
    for (ZoneCounter* z : zones) {
        enters += z->enters;
        exits += z->exits;
    }
    EXPECT_GT(driver->completed, 100);
    EXPECT_GT(enters, 40);
    EXPECT_GT(exits, 40);
    EXPECT_GE(driver->sent, 5);
    EXPECT_GE(driver->fenceChanges, 10);
    EXPECT_GE(clicks, 10);
    EXPECT_GT(driver->overlapHits, 0);
    float walked = 0;
    for (NavMeshAgent* a : driver->agents)
        walked += a->velocity().magnitude();
    EXPECT_GT(walked, 0);
    // The clips moved what they name.
    int bodiesMoved = 0;
    for (Animator* a : driver->animators) {
        Transform* body = a->transform()->Find("Body");
        bodiesMoved += body->localPosition() != Vector3::zero() ||
                       body->localScale() != Vector3::one() ||
                       body->localRotation() != Quaternion::identity();
    }
    EXPECT_GT(bodiesMoved, 0);
    // A press ends on its last colour, which the idle state then leaves alone.
    EXPECT_NE(buttonAnimator->GetComponent<Image>()->color, Color::white());
}

}  // namespace
