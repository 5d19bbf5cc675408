// The world as the window draws it, read back from an offscreen context: the main camera's view
// of a box, an overlay canvas scaled to the screen with a filled image and a Chinese and Latin
// text, canvas groups, sorting order, world-space canvases hidden by what stands in front, the
// building's dissolve, and the pointer from the window reaching a button.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <stb_image_write.h>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Template.h"
#include "engine/compose/EngineComponents.h"
#include "engine/core/Handler.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/PrimitiveShape.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextMesh.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/CanvasDrawer.h"
#include "engine/render/WindowInput.h"
#include "engine/render/WorldDrawing.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCamera.h"
#include "tests/engine/render/RenderTestContext.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using namespace engine;
using render_test::Context;

constexpr Context::Pixel kSky{26, 26, 38};

class WorldDrawingTest : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        Context& c = Context::Get();
        if (!c.renderer) GTEST_SKIP() << "no OpenGL ES 3 context: " << c.error;
        WorldDrawing::Install();
        WorldDrawing::SetScreenSize(c.width, c.height);
        c.renderer->SetTargetSize(c.width, c.height);
        c.renderer->skipUnchanged = false;
        FrameRenderer::Attach(c.renderer.get());

        GameObject* cam = World::Instance().CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -5});
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = Color(26 / 255.0f, 26 / 255.0f, 38 / 255.0f, 1);
    }
    void TearDown() override {
        FrameRenderer::Attach(nullptr);
        RuntimeFixture::TearDown();
    }

    Context& ctx() { return Context::Get(); }
    void Draw(int frames = 1) {
        Frames(frames);
        ctx().Read();
    }

    static PrimitiveShape* Shape(ShapeKind kind, Vector3 at, Vector3 size, Color color) {
        GameObject* go = World::Instance().CreateGameObject("Shape");
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<PrimitiveShape>();
        s->shape = kind;
        s->size = size;
        s->color = color;
        return s;
    }
    // An overlay canvas laid out for 400 × 400: on the 200-pixel screen one unit is half a pixel.
    static Canvas* Overlay(const char* name, int sortingOrder = 0) {
        GameObject* go = World::Instance().CreateGameObject(name);
        auto* canvas = go->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        auto* scaler = go->AddComponent<CanvasScaler>();
        scaler->SetReferenceResolution({400, 400});
        return canvas;
    }
    template <class G>
    static G* Put(Component* parent, float x, float y, float w, float h) {
        GameObject* go = World::Instance().CreateGameObject("Graphic", parent->transform());
        auto* rt = RectTransform::Ensure(go);
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, y});
        return go->AddComponent<G>();
    }

    Camera* camera = nullptr;
};

TEST_F(WorldDrawingTest, ABoxAFilledImageAndChineseAndLatinTextUnderTheMainCamera) {
    Shape(ShapeKind::Box, {0, 0, 0}, {1, 1, 1}, Color(0.2f, 0.6f, 1.0f));
    Canvas* canvas = Overlay("HUD");
    auto* bar = Put<Image>(canvas, 40, 260, 320, 40);
    bar->color = Color::red();
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->SetFillAmount(0.5f);
    auto* label = Put<Text>(canvas, 20, 320, 360, 72);
    label->SetText("得分 Score");
    label->fontSize = 48;
    label->alignment = TextAnchor::MiddleLeft;
    Draw();

    // The box in the middle, lit blue.
    Context::Pixel mid = ctx().At(100, 100);
    EXPECT_GT(mid.b, mid.r + 80) << mid.r << "," << mid.g << "," << mid.b;
    EXPECT_EQ(ctx().CountNear(0, 95, 75, 105, kSky, 2), 75 * 10);
    // The bar's left half is red, its right half shows the sky: screen (20..180, 130..150).
    EXPECT_EQ(ctx().CountNear(22, 132, 98, 148, {255, 0, 0}, 1), 76 * 16);
    EXPECT_EQ(ctx().CountNear(102, 132, 178, 148, kSky, 2), 76 * 16);
    // The text at 24 pixels from x = 10: the Chinese pair first, then the Latin word.
    int chinese = ctx().CountNear(10, 160, 60, 196, {255, 255, 255}, 40);
    int latin = ctx().CountNear(62, 160, 150, 196, {255, 255, 255}, 40);
    EXPECT_GT(chinese, 80);
    EXPECT_GT(latin, 80);
    EXPECT_EQ(ctx().CountNear(160, 160, 200, 196, {255, 255, 255}, 40), 0);
    EXPECT_EQ(CanvasDrawer::cachedTexts() > 0, true);
}

TEST_F(WorldDrawingTest, ASpriteIsDrawnFromItsPngTintedAndKeepingItsShapeWhenAsked) {
    // Two pixels: red on the left, blue on the right.
    const unsigned char px[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    auto file = tempDir / "halves.png";
    ASSERT_TRUE(stbi_write_png(file.c_str(), 2, 1, 4, px, 8));
    Sprite halves("halves", file, 2, 1);
    Canvas* canvas = Overlay("HUD");
    auto* img = Put<Image>(canvas, 0, 0, 400, 200);  // screen 0..200 × 0..100
    img->SetSprite(&halves);
    Draw();
    EXPECT_EQ(ctx().CountNear(5, 5, 40, 95, {255, 0, 0}, 2), 35 * 90);
    EXPECT_EQ(ctx().CountNear(160, 5, 195, 95, {0, 0, 255}, 2), 35 * 90);
    img->color = Color(1, 1, 1, 0.5f);
    Draw();
    Context::Pixel faded = ctx().At(20, 50);
    EXPECT_NEAR(faded.r, (255 + kSky.r) / 2, 3);
    // In a square the 2:1 picture keeps its shape: a band across the middle.
    img->color = Color::white();
    img->preserveAspect = true;
    img->rectTransform()->SetSizeDelta({200, 200});
    Draw();
    EXPECT_EQ(ctx().CountNear(2, 2, 98, 20, kSky, 2), 96 * 18);
    EXPECT_EQ(ctx().CountNear(2, 30, 22, 70, {255, 0, 0}, 2), 20 * 40);
    // A picture that cannot be read draws plain, in its colour.
    Sprite missing("missing", tempDir / "missing.png", 4, 4);
    img->SetSprite(&missing);
    img->color = Color::green();
    Draw();
    EXPECT_EQ(ctx().CountNear(2, 30, 98, 70, {0, 255, 0}, 2), 96 * 40);
    img->SetSprite(nullptr);
}

TEST_F(WorldDrawingTest, GroupsFadeAndSortingOrderDecidesWhatIsOnTop) {
    // Made first but sorted above: the green square covers the red one where they overlap.
    Canvas* top = Overlay("Top", 5);
    Canvas* below = Overlay("Below", 0);
    auto* green = Put<Image>(top, 100, 100, 100, 100);
    green->color = Color::green();
    auto* red = Put<Image>(below, 150, 150, 100, 100);
    red->color = Color::red();
    // Half faded white over the dark sky.
    auto* faded = Put<Image>(below, 300, 300, 80, 80);
    faded->color = Color::white();
    faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Draw();
    EXPECT_EQ(ctx().CountNear(76, 76, 99, 99, {0, 255, 0}, 1), 23 * 23);  // overlap
    EXPECT_EQ(ctx().CountNear(101, 101, 124, 124, {255, 0, 0}, 1), 23 * 23);
    Context::Pixel half = ctx().At(170, 170);
    EXPECT_NEAR(half.r, (255 + 26) / 2, 3);
    EXPECT_NEAR(half.b, (255 + 38) / 2, 3);

    top->sortingOrder = -1;
    Draw();
    EXPECT_EQ(ctx().CountNear(76, 76, 99, 99, {255, 0, 0}, 1), 23 * 23);
}

TEST_F(WorldDrawingTest, AWorldSpaceCanvasStandsInTheSceneBehindWhatIsInFront) {
    GameObject* panel = World::Instance().CreateGameObject("LifeBar");
    auto* canvas = panel->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::WorldSpace);
    auto* rt = RectTransform::Ensure(panel);
    rt->SetSizeDelta({4, 2});
    panel->transform()->SetPosition({0, 0, 2});
    auto* img = Put<Image>(canvas, 0, 0, 4, 2);
    img->color = Color(1, 1, 0);
    // A box in front of the panel's left half.
    Shape(ShapeKind::Box, {-1, 0, 0}, {1, 1, 1}, Color(0.2f, 0.6f, 1.0f));
    Draw();
    Context::Pixel right = ctx().At(130, 100), left = ctx().At(75, 100), far = ctx().At(100, 180);
    EXPECT_GT(right.r, 240);
    EXPECT_GT(right.g, 240);
    EXPECT_LT(right.b, 20);
    EXPECT_GT(left.b, left.r + 80);  // the box hides the panel
    EXPECT_EQ(far.r, kSky.r);        // above the panel: the sky
}

TEST_F(WorldDrawingTest, TheDissolveValueOfTheBuildingsMaterialEatsTheFloorAway) {
    PrimitiveShape* floor = Shape(ShapeKind::Box, {0, 0, 0}, {2, 3, 1}, Color(0.9f, 0.8f, 0.7f));
    auto* r = floor->gameObject()->AddComponent<Renderer>();
    Material mat("buildChange");
    mat.SetFloat("_DissolveMaskOffset", -0.1f);
    r->SetSharedMaterial(&mat);
    // The floor spans about 48..152 up the screen; look at its upper and lower thirds.
    const int area = 50 * 30;
    // Pixels of the lit outer wall (the inside shows dark through the holes).
    auto covered = [&](int y0) {
        int n = 0;
        for (int y = y0; y < y0 + 30; ++y)
            for (int x = 75; x < 125; ++x)
                n += ctx().At(x, y).r > 110;
        return n;
    };
    Draw();
    EXPECT_EQ(covered(118), area);
    EXPECT_EQ(covered(52), area);
    mat.SetFloat("_DissolveMaskOffset", 0.6f);
    Draw();
    EXPECT_LT(covered(118), area * 8 / 10);
    EXPECT_GT(covered(52), covered(118));
    mat.SetFloat("_DissolveMaskOffset", 1.4f);
    Draw();
    EXPECT_GT(covered(52), 0);  // a ruined floor keeps a stump
    r->SetSharedMaterial(nullptr);
}

TEST_F(WorldDrawingTest, ADisabledRendererAndAnInactiveObjectDrawNothing) {
    // Left, a fence post with a disabled renderer and a lamp on it with its own; right, a
    // hidden post with a lamp below it; and an image on a hidden UI object over the middle.
    PrimitiveShape* fence = Shape(ShapeKind::Box, {-1.2f, 0, 0}, {1, 1, 1}, Color::red());
    auto* fenceRenderer = fence->gameObject()->AddComponent<Renderer>();
    PrimitiveShape* lamp = Shape(ShapeKind::Box, {0, 1.2f, 0}, {0.5f, 0.5f, 0.5f}, Color::green());
    lamp->transform()->SetParent(fence->transform(), false);
    lamp->gameObject()->AddComponent<Renderer>();
    PrimitiveShape* hidden = Shape(ShapeKind::Box, {1.2f, 0, 0}, {1, 1, 1}, Color::red());
    Shape(ShapeKind::Box, {0, 1.2f, 0}, {0.5f, 0.5f, 0.5f}, Color::green())
        ->transform()
        ->SetParent(hidden->transform(), false);
    Canvas* canvas = Overlay("HUD");
    auto* img = Put<Image>(canvas, 180, 20, 40, 40);
    img->color = Color::blue();

    Draw();
    EXPECT_EQ(ctx().CountNear(50, 90, 70, 110, kSky, 2), 0) << "the fence is drawn";
    EXPECT_EQ(ctx().CountNear(130, 90, 150, 110, kSky, 2), 0) << "the other post is drawn";
    EXPECT_GT(ctx().CountNear(92, 12, 108, 28, {0, 0, 255}, 2), 200);

    fenceRenderer->SetEnabled(false);
    hidden->gameObject()->SetActive(false);
    img->gameObject()->SetActive(false);
    Draw();
    // Only the sky where the fence and the hidden post were, and no image.
    EXPECT_EQ(ctx().CountNear(50, 90, 70, 110, kSky, 2), 20 * 20);
    EXPECT_EQ(ctx().CountNear(130, 70, 150, 150, kSky, 2), 20 * 80);
    EXPECT_EQ(ctx().CountNear(92, 12, 108, 28, kSky, 2), 16 * 16);
    // The lamp on the fence keeps its own renderer: still there, green.
    Context::Pixel lampPixel = ctx().At(60, 136);
    EXPECT_GT(lampPixel.g, lampPixel.r + 40) << lampPixel.r << "," << lampPixel.g;
}

TEST_F(WorldDrawingTest, AModelUnderADialogIsDrawnInItsRectangleInTheUisOrder) {
    const int ui = LayerMask::NameToLayer("UI");
    Canvas* canvas = Overlay("Dialogs");
    // The dialog's window (screen 50..150 both ways), the view over it, and a button after it.
    auto* window = Put<Image>(canvas, 100, 100, 200, 200);
    window->color = Color::gray();
    auto* view = Put<ModelView>(canvas, 100, 100, 200, 200);
    auto* button = Put<Image>(canvas, 180, 180, 40, 40);
    button->color = Color::white();
    // Below the view, in canvas units from its lower-left corner: a red model in the middle, a
    // green bar reaching out of the window both sides, and a blue box left on the scene's layer.
    auto model = [&](const char* name, Vector3 at, Vector3 scale, Color c, int layer) {
        PrimitiveShape* s = Shape(ShapeKind::Box, {0, 0, 0}, {1, 1, 1}, c);
        s->gameObject()->name = name;
        s->gameObject()->layer = layer;
        s->transform()->SetParent(view->transform(), false);
        s->transform()->SetLocalPosition(at);
        s->transform()->SetLocalScale(scale);
        return s;
    };
    // The model idles on the clock that runs while the game is stopped: a quarter turn a second.
    auto zombieTpl = Template::Parse(R"({"name": "zombie", "layer": "UI", "components": [
        {"type": "PrimitiveShape", "color": [1, 0, 0]},
        {"type": "Animator", "updateMode": "UnscaledTime", "default": "Idle", "states": [
          {"name": "Idle", "clip": {"loop": true, "curves": [{"property": "rotation",
            "keys": [[0, [0, 0, 0]], [1, [0, 0, 90]]]}]}}]}]})",
                                     "zombie.json");
    GameObject* zombie = Prefabs::Instantiate(*zombieTpl, view->transform());
    zombie->transform()->SetLocalPosition({100, 100, 0});
    zombie->transform()->SetLocalScale({80, 80, 80});
    model("bar", {100, 20, 0}, {400, 20, 20}, Color::green(), ui);
    model("prop", {100, 170, 0}, {30, 30, 30}, Color::blue(), 0);
    // The scene behind it all has a box of its own where the dialog is.
    Shape(ShapeKind::Box, {0, 0, 0}, {1, 1, 1}, Color(1, 1, 0));
    Draw();

    auto red = [](Context::Pixel p) { return p.r > p.g + 60 && p.r > p.b + 60; };
    auto green = [](Context::Pixel p) { return p.g > p.r + 60 && p.g > p.b + 60; };
    EXPECT_TRUE(red(ctx().At(84, 84))) << "the model shows over the window";
    EXPECT_TRUE(red(ctx().At(116, 84)));
    EXPECT_GT(ctx().At(84, 84).r, 150) << "its front is lit";
    Context::Pixel top = ctx().At(100, 100);
    EXPECT_GT(std::min({top.r, top.g, top.b}), 240) << "the button after the view covers it";
    EXPECT_TRUE(green(ctx().At(55, 60)));
    EXPECT_TRUE(green(ctx().At(145, 60)));
    EXPECT_EQ(ctx().CountNear(0, 55, 48, 65, kSky, 2), 48 * 10) << "the bar is cut at the window";
    EXPECT_EQ(ctx().CountNear(152, 55, 200, 65, kSky, 2), 48 * 10);
    Context::Pixel prop = ctx().At(100, 135);
    EXPECT_EQ(prop.b, prop.r) << "the prop on the scene's layer is not drawn in the view";

    // A group fading the view fades its models over the window.
    const Context::Pixel whole = ctx().At(84, 84);
    auto* group = view->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    Draw();
    Context::Pixel faded = ctx().At(84, 84);
    // (Translucent shapes show their back faces too, so the window shows through less than half.)
    EXPECT_LT(faded.r, whole.r - 20);
    EXPECT_GT(faded.g, 16) << "the grey window shows through";
    EXPECT_LT(faded.g, 64);
    group->alpha = 1;

    // With the game stopped the model goes on turning: half a second later it stands as a
    // diamond, off the square's corners and past its edges' middles.
    Time::SetTimeScale(0);
    Draw(30);
    EXPECT_FALSE(red(ctx().At(84, 84)));
    EXPECT_TRUE(red(ctx().At(100, 76)));
    EXPECT_TRUE(red(ctx().At(124, 100)));

    // The view switched off takes its models with it; the window shows again.
    view->SetEnabled(false);
    Draw();
    EXPECT_FALSE(red(ctx().At(100, 76)));
    EXPECT_EQ(ctx().CountNear(0, 55, 200, 65, {0, 255, 0}, 60), 0);
    Time::SetTimeScale(1);
}

TEST_F(WorldDrawingTest, AWorldTextFacesTheCameraAndHidesBehindWhatIsInFront) {
    GameObject* go = World::Instance().CreateGameObject("Label");
    // Turned edge-on to the camera: only facing it makes it readable.
    go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* label = go->AddComponent<TextMesh>();
    label->SetText("HHHH");
    label->fontSize = 10;  // one unit tall
    auto lit = [&](int x0, int x1) {
        return ctx().CountNear(x0, 70, x1, 130, {255, 255, 255}, 60);
    };
    Draw();
    const int left = lit(40, 99), right = lit(101, 160);
    EXPECT_GT(left, 60);
    EXPECT_GT(right, 60);
    EXPECT_NEAR(left, right, (left + right) / 5) << "centred on its object";
    EXPECT_EQ(lit(0, 40) + lit(160, 200), 0);

    label->faceCamera = false;
    Draw();
    EXPECT_EQ(lit(0, 200), 0) << "edge-on, it shows nothing";

    // Twice the size reaches further out; a box in front hides the left half.
    label->faceCamera = true;
    label->fontSize = 20;
    Draw();
    EXPECT_GT(lit(0, 40) + lit(160, 200), 0);
    Shape(ShapeKind::Box, {-1.5f, 0, -2}, {3, 3, 0.5f}, Color(0.2f, 0.6f, 1.0f));
    Draw();
    EXPECT_EQ(lit(0, 99), 0);
    EXPECT_GT(lit(101, 200), 100);
}

// The bounds of everything that is not sky, as (width, height) in pixels.
Vector2 Extent(const Context& c) {
    int x0 = c.width, y0 = c.height, x1 = -1, y1 = -1;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            Context::Pixel p = c.At(x, y);
            if (p.r == kSky.r && p.g == kSky.g && p.b == kSky.b) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    return x1 < 0 ? Vector2{} : Vector2{float(x1 - x0 + 1), float(y1 - y0 + 1)};
}

TEST_F(WorldDrawingTest, AZombieRunsUprightAndLiesDownWhenItDies) {
    auto tpl = Template::Parse(R"({"name": "zombie", "components": [
        {"type": "PrimitiveShape", "shape": "Capsule", "size": [0.6, 1.8, 0.6], "center": [0, 0.9, 0]},
        {"type": "Animator", "parameters": [{"name": "Die", "type": "Trigger"}],
         "default": "Run",
         "states": [{"name": "Run", "length": 0.6, "loop": true},
                    {"name": "Die", "length": 1.5}],
         "anyState": [{"to": "Die", "trigger": "Die"}]}]})",
                               "zombie.json");
    GameObject* zombie = Prefabs::Instantiate(*tpl);
    // Seen from the side, so falling over shows as lying across the screen.
    camera->transform()->SetPosition({6, 1, 0});
    camera->transform()->SetRotation(Quaternion::Euler(0, -90, 0));
    Draw();
    Vector2 running = Extent(ctx());
    EXPECT_GT(running.y, running.x * 2) << running.x << " x " << running.y;
    zombie->GetComponent<Animator>()->SetTrigger("Die");
    Draw(60);
    Vector2 dead = Extent(ctx());
    EXPECT_GT(dead.x, dead.y * 2) << dead.x << " x " << dead.y;
    // The Transform itself never moved: the pose is the renderer's alone.
    EXPECT_EQ(zombie->transform()->rotation(), Quaternion::identity());
}

TEST_F(WorldDrawingTest, AParticleBurstShowsWhilePlayingAndGoesWithStop) {
    GameObject* fx = World::Instance().CreateGameObject("Burst");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->duration = 1;
    Frames(1);
    ctx().Read();
    const int flakes = ctx().renderer->scene().instanceCount();
    EXPECT_GT(flakes, 0);
    Vector2 early = Extent(ctx());
    Frames(20);
    ctx().Read();
    Vector2 later = Extent(ctx());
    EXPECT_GT(later.x, early.x);  // thrown outwards
    ps->Stop();
    Frames(1);
    EXPECT_EQ(ctx().renderer->scene().instanceCount(), 0);
}

TEST_F(WorldDrawingTest, AClickInTheWindowReachesTheButtonUnderIt) {
    Canvas* canvas = Overlay("Buttons");
    auto* upper = Put<Image>(canvas, 0, 200, 400, 200);
    auto* lower = Put<Image>(canvas, 0, 0, 400, 200);
    int upperClicks = 0, lowerClicks = 0;
    auto* b1 = upper->gameObject()->AddComponent<Button>();
    b1->onClick.Add(Handler<>(HandlerId::Tagged(b1, 1), [&] { ++upperClicks; }));
    auto* b2 = lower->gameObject()->AddComponent<Button>();
    b2->onClick.Add(Handler<>(HandlerId::Tagged(b2, 1), [&] { ++lowerClicks; }));
    Draw();

    // Window points count from the top: y = 40 is in the upper half of the screen.
    WindowInput input(*ctx().window);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 40;
    EXPECT_TRUE(input.Handle(e));
    e.type = SDL_MOUSEBUTTONUP;
    EXPECT_TRUE(input.Handle(e));
    Frames(1);
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 0);

    // A finger near the bottom (touch coordinates run 0..1 from the top).
    e = SDL_Event{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.9f;
    input.Handle(e);
    e.type = SDL_FINGERUP;
    input.Handle(e);
    Frames(1);
    EXPECT_EQ(lowerClicks, 1);
    EXPECT_EQ(upperClicks, 1);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(input.Handle(quit));
}

TEST_F(WorldDrawingTest, KeysInTheWindowReachInputAndTheBackButtonIsEscape) {
    WindowInput input(*ctx().window);
    auto key = [&](Uint32 type, SDL_Keycode sym, int repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = static_cast<Uint8>(repeat);
        EXPECT_TRUE(input.Handle(e));
    };
    struct Case {
        SDL_Keycode sym;
        KeyCode key;
    };
    const Case cases[] = {{SDLK_ESCAPE, KeyCode::Escape}, {SDLK_AC_BACK, KeyCode::Escape},
                          {SDLK_q, KeyCode::Q},           {SDLK_7, KeyCode::Alpha7},
                          {SDLK_F3, KeyCode::F3},         {SDLK_RETURN, KeyCode::Return}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Input::KeyName(c.key).data());
        key(SDL_KEYDOWN, c.sym);
        Frames(1);
        EXPECT_TRUE(Input::GetKeyDown(c.key));
        key(SDL_KEYDOWN, c.sym, 1);  // the keyboard's repeat
        Frames(1);
        EXPECT_FALSE(Input::GetKeyDown(c.key));
        EXPECT_TRUE(Input::GetKey(c.key));
        key(SDL_KEYUP, c.sym);
        Frames(1);
        EXPECT_TRUE(Input::GetKeyUp(c.key));
    }
    // A key held when the window loses the keyboard does not stay down.
    key(SDL_KEYDOWN, SDLK_SPACE);
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.Handle(lost);
    Frames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(WorldDrawingTest, AButtonOnAWorldSpacePanelIsClickedWhereItIsDrawn) {
    // The wiring is code that outlives a reset: put back what the other tests expect.
    UiCameraBridge before = UiCamera::bridge();
    ConnectUiToCameras();
    GameObject* panel = World::Instance().CreateGameObject("Panel");
    auto* canvas = panel->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::WorldSpace);
    RectTransform::Ensure(panel)->SetSizeDelta({4, 2});
    panel->transform()->SetPosition({1, 1, 0});
    auto* img = Put<Image>(canvas, 0, 0, 4, 2);
    int clicks = 0;
    auto* button = img->gameObject()->AddComponent<Button>();
    button->onClick.Add(Handler<>(HandlerId::Tagged(button, 1), [&] { ++clicks; }));
    Draw();
    // The panel spans x 1 ± 2 and y 1 ± 1 at 5 units: right of and above the middle.
    Vector2 centre;
    ASSERT_TRUE(img->rectTransform()->GetScreenCenter(centre));
    EXPECT_NEAR(centre.x, 100 + 100 * (1 / (5 * std::tan(Mathf::Deg2Rad * 30))), 1);
    Context::Pixel drawn = ctx().At(static_cast<int>(centre.x), static_cast<int>(centre.y));
    EXPECT_EQ(drawn.r, 255);
    EventSystem::current().ClickAt(centre);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    UiCamera::SetBridge(before);
}

}  // namespace
