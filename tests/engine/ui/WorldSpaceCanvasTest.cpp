// Canvases placed in the 3D scene are hit through their camera: the nearer of two panels wins,
// overlays stay above them, and a canvas whose camera is gone is not hit at all.
#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/ui/UiCamera.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

// A camera at z = -10 looking along +z, 100 screen pixels to a world unit.
class TestCamera : public Component {};

class WorldSpace : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        UiCameraBridge b;
        b.screenPointToRay = [](const Component* cam, Vector2 p, Vector3& o, Vector3& d) {
            if (!dynamic_cast<const TestCamera*>(cam)) return false;
            o = {p.x / 100, p.y / 100, -10};
            d = Vector3::forward();
            return true;
        };
        b.worldToScreenPoint = [](const Component* cam, Vector3 w, Vector2& p) {
            if (!dynamic_cast<const TestCamera*>(cam) || w.z < -10) return false;
            p = {w.x * 100, w.y * 100};
            return true;
        };
        b.mainCamera = [this]() -> Component* { return mainCamera; };
        previous = UiCamera::SetBridge(b);
        camera = World::Instance().CreateGameObject("Camera")->AddComponent<TestCamera>();
    }
    void TearDown() override {
        UiCamera::SetBridge(previous);
        UiTest::TearDown();
    }

    // A 400 x 200 panel at `centre`, a hundredth of a unit per canvas unit.
    Canvas* Panel(const std::string& name, Vector3 centre, int order = 0) {
        Canvas* c = MakeCanvas(name, order);
        c->SetRenderMode(RenderMode::WorldSpace);
        c->transform()->SetPosition(centre);
        c->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
        c->GetComponent<RectTransform>()->SetSizeDelta({400, 200});
        return c;
    }
    std::string TopAt(Vector2 p) {
        GameObject* hit = events().RaycastTop(p);
        return hit ? hit->name : "";
    }

    UiCameraBridge previous;
    TestCamera* camera = nullptr;
    Component* mainCamera = nullptr;
};

TEST_F(WorldSpace, PanelsAreHitThroughTheirCameraNearestFirstAndOverlaysAbove) {
    Canvas* far = Panel("Far", {5, 5, 5});
    far->SetWorldCamera(camera);
    Box(far, "FarButton", 0, 0, 400, 200);
    Canvas* near = Panel("Near", {6, 5, 2});
    near->SetWorldCamera(camera);
    Box(near, "NearButton", 0, 0, 400, 200);
    // Far covers screen x 300..700, near 400..800, both y 400..600.
    EXPECT_EQ(TopAt({350, 500}), "FarButton");
    EXPECT_EQ(TopAt({500, 500}), "NearButton");
    EXPECT_EQ(TopAt({750, 500}), "NearButton");
    EXPECT_EQ(TopAt({500, 300}), "");
    // Behind the camera nothing is hit.
    near->transform()->SetPosition({6, 5, -20});
    EXPECT_EQ(TopAt({500, 500}), "FarButton");

    Canvas* overlay = MakeCanvas("Overlay");
    Box(overlay, "Hud", 0, 0, 1080, 1920);
    EXPECT_EQ(TopAt({350, 500}), "Hud");
}

TEST_F(WorldSpace, AButtonOnAPanelIsClickedAtItsCentreOnTheScreen) {
    Canvas* panel = Panel("FloorUnlock", {5, 5, 5});
    panel->SetWorldCamera(camera);
    int clicks = 0;
    Button* button = MakeButton(panel, "btnUpgrade", 300, 0, 100, 100, &clicks);
    Rect r;
    ASSERT_TRUE(button->GetComponent<RectTransform>()->GetScreenRect(r));
    EXPECT_NEAR(r.x, 600, 1e-2f);
    EXPECT_NEAR(r.y, 400, 1e-2f);
    EXPECT_NEAR(r.width, 100, 1e-2f);
    ASSERT_TRUE(events().Click(button));
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WorldSpace, ACanvasWithoutACameraUsesTheMainOneAndForgetsADestroyedOne) {
    Canvas* panel = Panel("Bubble", {5, 5, 5});
    Box(panel, "Text", 0, 0, 400, 200);
    EXPECT_EQ(TopAt({500, 500}), "") << "no camera, no main camera";
    mainCamera = camera;
    EXPECT_EQ(TopAt({500, 500}), "Text");
    mainCamera = nullptr;
    panel->SetWorldCamera(camera);
    EXPECT_EQ(panel->worldCamera(), camera);
    World::Instance().Destroy(camera->gameObject());
    Frames(1);
    EXPECT_EQ(panel->worldCamera(), nullptr);
    EXPECT_EQ(TopAt({500, 500}), "");
}

// The real camera of the graphics module, as RegisterUiComponents wires it.
class WorldSpaceThroughCamera : public ui_test::UiTest {};

TEST_F(WorldSpaceThroughCamera, APanelInFrontOfTheMainCameraIsClickedThroughIt) {
    GameObject* camObject = World::Instance().CreateGameObject("Main Camera");
    camObject->tag = "MainCamera";
    auto* cam = camObject->AddComponent<Camera>();
    camObject->transform()->SetPosition({0, 0, -10});
    Canvas* panel = MakeCanvas("FloorUnlock");
    panel->SetRenderMode(RenderMode::WorldSpace);
    panel->transform()->SetPosition({0, 0, 0});
    panel->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    panel->GetComponent<RectTransform>()->SetSizeDelta({400, 200});
    int clicks = 0;
    Button* button = MakeButton(panel, "btnUpgrade", 150, 50, 100, 100, &clicks);
    // The panel's middle is straight ahead: the middle of the screen.
    Vector2 centre;
    ASSERT_TRUE(button->GetComponent<RectTransform>()->GetScreenCenter(centre));
    EXPECT_NEAR(centre.x, 540, 0.5f);
    EXPECT_NEAR(centre.y, 960, 0.5f);
    // Through the main camera when the canvas names none, and through its own when it does.
    ASSERT_TRUE(events().Click(button));
    Frames(1);
    panel->SetWorldCamera(cam);
    ASSERT_TRUE(events().Click(button));
    Frames(1);
    EXPECT_EQ(clicks, 2);
    // Moved behind the camera, the panel cannot be pressed.
    panel->transform()->SetPosition({0, 0, -20});
    EXPECT_FALSE(events().Click(button));
}

}  // namespace
