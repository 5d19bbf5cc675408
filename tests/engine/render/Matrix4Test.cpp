// The renderer's matrices agree with the engine's transforms and cameras: an object's matrix
// places points where its Transform does, and the view and projection put what the camera
// faces in the middle of the screen, right on the right and up at the top.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Matrix4.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using engine::Matrix4;
using engine::Quaternion;
using engine::Vector3;

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class Matrix4Test : public testing_support::RuntimeFixture {};

TEST_F(Matrix4Test, TrsPlacesPointsAsTheTransformDoes) {
    auto* parent = engine::World::Instance().CreateGameObject("parent");
    auto* child = engine::World::Instance().CreateGameObject("child", parent->transform());
    parent->transform()->SetPosition({1, 2, 3});
    parent->transform()->SetRotation(Quaternion::Euler(10, 70, -20));
    child->transform()->SetLocalPosition({0.5f, -1, 4});
    child->transform()->SetLocalRotation(Quaternion::Euler(-30, 15, 45));
    child->transform()->SetLocalScale({2, 0.5f, 3});
    const engine::Transform* t = child->transform();
    Matrix4 parentM = Matrix4::TRS(parent->transform()->position(), parent->transform()->rotation(),
                                   parent->transform()->localScale());
    Matrix4 childM =
        parentM * Matrix4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0.3f, -2, 5}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
        ExpectNear(childM.MultiplyPoint(p), t->TransformPoint(p));
        ExpectNear(childM.Inverse().MultiplyPoint(childM.MultiplyPoint(p)), p);
    }
}

TEST_F(Matrix4Test, ACameraSeesWhatItFacesWithRightAndUpKept) {
    // A camera up and back, turned 30° to the right and tilted 20° down.
    Vector3 eye{2, 5, -8};
    Quaternion rot = Quaternion::Euler(20, 30, 0);
    Vector3 forward = rot * Vector3::forward(), right = rot * Vector3::right(),
            up = rot * Vector3::up();
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Matrix4 proj = ortho ? Matrix4::Orthographic(-4, 4, -6, 6, 0.3f, 100)
                             : Matrix4::Perspective(60, 9.0f / 16.0f, 0.3f, 100);
        Matrix4 vp = proj * Matrix4::View(eye, rot);
        Vector3 ahead = eye + forward * 10;
        Vector3 c = vp.MultiplyPoint(ahead);
        EXPECT_NEAR(c.x, 0, 1e-4f);
        EXPECT_NEAR(c.y, 0, 1e-4f);
        EXPECT_GT(c.z, -1);
        EXPECT_LT(c.z, 1);
        EXPECT_GT(vp.MultiplyPoint(ahead + right).x, 0.01f);
        EXPECT_GT(vp.MultiplyPoint(ahead + up).y, 0.01f);
        // Nearer points have smaller depth.
        EXPECT_LT(vp.MultiplyPoint(eye + forward * 2).z, c.z);
        if (!ortho) {
            EXPECT_GT(vp.W(ahead), 0);
            EXPECT_LT(vp.W(eye - forward * 3), 0);  // behind the camera
        }
    }
}

TEST_F(Matrix4Test, ASingularMatrixInvertsToTheIdentity) {
    Matrix4 flat = Matrix4::Scale({1, 0, 1});
    Matrix4 inv = flat.Inverse();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(inv.m[i], Matrix4::Identity().m[i]);
}

}  // namespace
