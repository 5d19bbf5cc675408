// The UI sees through engine cameras and lays itself out on the device screen once connected.
#include <gtest/gtest.h>

#include "engine/compose/EngineComponents.h"
#include "engine/graphics/Camera.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiScreen.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

// Connects the UI to the engine's cameras for the length of a test, then checks that UI code reads
// the engine's resolution, finds the same main camera and gets matching projections both ways,
// with the earlier bridge put back afterwards because it is static state.
class UiConnection : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        previous = UiCamera::bridge();
        ConnectUiToCameras();
    }
    void TearDown() override {
        UiCamera::SetBridge(previous);
        UiTest::TearDown();
    }
    UiCameraBridge previous;
};

TEST_F(UiConnection, TheScreenAndTheMainCameraAreTheEnginesOwn) {
    Screen::SetResolution(1536, 2048);
    EXPECT_EQ(UiScreen::Size(), Vector2(1536, 2048));
    EXPECT_EQ(UiCamera::MainCamera(), nullptr);
    GameObject* go = World::Instance().CreateGameObject("Main Camera");
    go->tag = "MainCamera";
    Camera* cam = go->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 0, -10});
    EXPECT_EQ(UiCamera::MainCamera(), cam);

    Vector2 screen;
    // The camera stands at z = -10 looking along +z, so the world's origin is on its axis and
    // lands mid-screen: 1536 / 2 = 768 and 2048 / 2 = 1024.
    ASSERT_TRUE(UiCamera::WorldToScreenPoint(cam, {0, 0, 0}, screen));
    EXPECT_NEAR(screen.x, 768, 1e-2f);
    EXPECT_NEAR(screen.y, 1024, 1e-2f);
    EXPECT_FALSE(UiCamera::WorldToScreenPoint(cam, {0, 0, -20}, screen));  // behind
    Vector3 origin, direction;
    ASSERT_TRUE(UiCamera::ScreenPointToRay(cam, {768, 1024}, origin, direction));
    EXPECT_NEAR(Vector3::Distance(direction, Vector3::forward()), 0.0f, 1e-5f);
    // A transform is a component but no camera, so the call reports failure.
    EXPECT_FALSE(UiCamera::ScreenPointToRay(go->transform(), {0, 0}, origin, direction));
}

}  // namespace
