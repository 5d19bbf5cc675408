// Cameras: the main camera by tag, and projections between world, viewport and screen.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/platform/Screen.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;

namespace {

class Cameras : public testing_support::RuntimeFixture {
protected:
    Camera* Make(const char* tag = "Untagged") {
        GameObject* go = World::Instance().CreateGameObject("cam");
        go->tag = tag;
        return go->AddComponent<Camera>();
    }
};

TEST_F(Cameras, TheMainCameraIsTheFirstEnabledOneTaggedSo) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = Make();
    Camera* a = Make("MainCamera");
    Camera* b = Make("MainCamera");
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
    EXPECT_EQ(Camera::allCameras()[0], other);
}

TEST_F(Cameras, WorldScreenAndRayAgreeForPerspectiveAndOrthographicViews) {
    Screen::SetResolution(1080, 2340);
    struct Case {
        bool ortho;
        Vector3 position;
        Vector3 euler;
    };
    const Case cases[] = {{false, {0, 10, -20}, {30, 0, 0}},
                          {false, {5, 3, 2}, {10, 135, 5}},
                          {true, {0, 20, 0}, {90, 0, 0}},
                          {true, {-4, 2, 8}, {0, -60, 0}}};
    // Points in front of each camera, given in its own axes.
    const Vector3 offsets[] = {{0, 0, 5}, {1.5f, 2, 8}, {-3, 0.5f, 4}};
    for (const Case& c : cases) {
        Camera* cam = Make();
        cam->orthographic = c.ortho;
        cam->orthographicSize = 7;
        cam->fieldOfView = 50;
        cam->transform()->SetPosition(c.position);
        cam->transform()->SetEulerAngles(c.euler);
        // What sits on the view axis lands on the screen's centre.
        Vector3 ahead = c.position + cam->transform()->forward() * 12;
        Vector3 centre = cam->WorldToScreenPoint(ahead);
        EXPECT_NEAR(centre.x, 540, 1e-2f);
        EXPECT_NEAR(centre.y, 1170, 1e-2f);
        EXPECT_NEAR(centre.z, 12, 1e-4f);
        for (Vector3 o : offsets) {
            Vector3 p = c.position + cam->transform()->rotation() * o;
            Vector3 s = cam->WorldToScreenPoint(p);
            EXPECT_NEAR(s.z, o.z, 1e-4f);
            Vector3 back = cam->ScreenToWorldPoint(s);
            EXPECT_NEAR(Vector3::Distance(back, p), 0.0f, 1e-3f) << c.ortho;
            Ray ray = cam->ScreenPointToRay(s);
            // The ray from the near plane through that pixel passes through the point.
            Vector3 toPoint = p - ray.origin;
            float along = Vector3::Dot(toPoint, ray.direction);
            EXPECT_GT(along, 0.0f);
            EXPECT_NEAR(Vector3::Distance(ray.GetPoint(along), p), 0.0f, 1e-3f);
        }
    }
}

TEST_F(Cameras, TheViewFitsTheScreensShape) {
    Screen::SetResolution(1000, 2000);
    Camera* cam = Make();
    cam->orthographic = true;
    cam->orthographicSize = 10;  // 20 units high, so 10 wide on this screen
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
    Vector3 corner = cam->ViewportToWorldPoint({1, 1, 5});
    EXPECT_NEAR(corner.x, 5, 1e-4f);
    EXPECT_NEAR(corner.y, 10, 1e-4f);
    cam->orthographic = false;
    cam->fieldOfView = 90;  // at distance d the view is 2d high
    Vector3 top = cam->ViewportToWorldPoint({0.5f, 1, 3});
    EXPECT_NEAR(top.y, 3, 1e-4f);
    EXPECT_NEAR(top.z, 3, 1e-4f);
}

}  // namespace
