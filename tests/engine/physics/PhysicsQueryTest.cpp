// Segment and sphere queries over colliders on objects: placement from the transform, nearest
// first with the buffer keeping the nearest, layer masks, and what leaves the world.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/LayerMask.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;

namespace {

// Colliders are placed in the world and looked up with ray and sphere queries, and the tests check
// which are found, in what order and at what distance. Physics answers from stored placements: a
// new collider can be queried at once, but a later move, turn or layer change is waited for with
// Frames(1) or, in one place, SyncTransforms. Enabling, disabling and deactivating, in contrast,
// take effect immediately.
class PhysicsQueries : public testing_support::RuntimeFixture {
protected:
    // Position and layer are set before the collider is added, because several tests query
    // straight away without running a frame; set afterwards, they would not be seen until the next
    // Physics stage.
    template <class T>
    T* Make(const char* name, Vector3 position, int layer = 0) {
        GameObject* go = World::Instance().CreateGameObject(name);
        go->transform()->SetPosition(position);
        go->layer = layer;
        return go->AddComponent<T>();
    }
};

TEST_F(PhysicsQueries, HitsComeNearestFirstAndAFullBufferKeepsTheNearest) {
    // Added far to near, so the order cannot come from the order of creation.
    auto* far = Make<SphereCollider>("Far", {0, 0, 30});
    auto* mid = Make<BoxCollider>("Mid", {0, 0, 20});
    auto* near = Make<CapsuleCollider>("Near", {0, 0, 10});
    Make<SphereCollider>("Aside", {5, 0, 15});

    RaycastHit hits[20];
    // The ray runs along z, so Aside, at x = 5 with radius 0.5, is missed. The others each reach
    // 0.5 towards the origin, which gives 9.5, 19.5 and 29.5.
    ASSERT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, hits, 100), 3);
    EXPECT_EQ(hits[0].collider, near);
    EXPECT_EQ(hits[1].collider, mid);
    EXPECT_EQ(hits[2].collider, far);
    EXPECT_FLOAT_EQ(hits[0].distance, 9.5f);
    EXPECT_EQ(hits[0].point, Vector3(0, 0, 9.5f));
    EXPECT_EQ(hits[0].normal, Vector3(0, 0, -1));
    EXPECT_EQ(hits[1].transform(), mid->transform());
    EXPECT_FLOAT_EQ(hits[1].distance, 19.5f);
    EXPECT_FLOAT_EQ(hits[2].distance, 29.5f);

    RaycastHit two[2];
    // Three colliders are in reach but only two slots exist, so the farthest is dropped and the
    // return value is the number written, not the number met.
    ASSERT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, two, 100), 2);
    EXPECT_EQ(two[0].collider, near);
    EXPECT_EQ(two[1].collider, mid);

    // The length bounds the segment; the direction need not be of unit length.
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 7}, hits, 19.6f), 2);
    // Looking back from z = 40, Far's surface at 30.5 is 9.5 away and Mid's face at 20.5 is 19.5
    // away, so a length of 11 reaches Far alone.
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 40}, {0, 0, -1}), hits, 11), 1);
    EXPECT_EQ(hits[0].collider, far);
    // A zero direction and an empty buffer both count as no hits.
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 0}, hits, 100), 0);
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, std::span<RaycastHit>(), 100), 0);

    RaycastHit first;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, first, 100));
    EXPECT_EQ(first.collider, near);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
}

TEST_F(PhysicsQueries, EqualDistancesKeepTheOrderOfEnabling) {
    // Two boxes sharing their near face; b is enabled first although it was made second.
    auto* a = Make<BoxCollider>("A", {0, 0.4f, 10});
    auto* b = Make<BoxCollider>("B", {0, -0.4f, 10});
    // Switching A off and on registers it again behind B, which reverses the order of creation.
    a->SetEnabled(false);
    a->SetEnabled(true);
    RaycastHit hits[2];
    // Repeating across frames shows that the Physics stage does not reshuffle equal hits.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, hits, 100), 2);
        EXPECT_EQ(hits[0].collider, b);
        EXPECT_EQ(hits[1].collider, a);
        RaycastHit one[1];
        ASSERT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, one, 100), 1);
        EXPECT_EQ(one[0].collider, b) << "a full buffer breaks the tie the same way";
        Frames(1);
    }
}

TEST_F(PhysicsQueries, LayerMasksChooseWhatIsSeen) {
    LayerMask::SetLayerName(9, "DeadBody");
    auto* body = Make<SphereCollider>("Body", {0, 0, 5}, 9);
    auto* ignored = Make<SphereCollider>("Aura", {0, 0, 10}, 2);
    auto* wall = Make<BoxCollider>("Wall", {0, 0, 15});
    RaycastHit hits[8];
    ASSERT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, hits, 100), 2)
        << "by default segments skip the Ignore Raycast layer";
    EXPECT_EQ(hits[0].collider, body);
    EXPECT_EQ(hits[1].collider, wall);
    // Asking for all layers brings back the Aura on layer 2, between the two already seen.
    ASSERT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, hits, 100, Physics::AllLayers), 3);
    EXPECT_EQ(hits[1].collider, ignored);
    ASSERT_EQ(
        Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, hits, 100, LayerMask::GetMask({"DeadBody"})),
        1);
    EXPECT_EQ(hits[0].collider, body);
    // An empty mask matches no layer, not even layer 0.
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, hits, 100, 0), 0);

    Collider* found[8];
    // The sphere covers z from -5 to 25 and so takes in all three colliders, the Aura included.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 10}, 15, found), 3)
        << "sphere queries see every layer by default";
    ASSERT_EQ(
        Physics::OverlapSphereNonAlloc({0, 0, 0}, 15, found, LayerMask::GetMask({"DeadBody"})), 1);
    EXPECT_EQ(found[0], body);

    // A layer change is seen after the next Physics stage.
    wall->gameObject()->layer = 9;
    Frames(1);
    // The wall's near face is at z = 14.5, just inside the radius of 15, so with its new layer it
    // joins the body.
    EXPECT_EQ(
        Physics::OverlapSphereNonAlloc({0, 0, 0}, 15, found, LayerMask::GetMask({"DeadBody"})), 2);
}

TEST_F(PhysicsQueries, SphereQueryOrdersBySurfaceDistanceAndKeepsTheNearest) {
    // A long capsule whose centre lies outside the blast but whose end reaches into it.
    auto* reaching = Make<CapsuleCollider>("Reaching", {5.5f, 0, 0});
    reaching->direction = 0;
    reaching->height = 4;
    reaching->radius = 0.4f;
    auto* inside = Make<SphereCollider>("Inside", {0.5f, 0, 0});
    auto* close = Make<SphereCollider>("Close", {0, 0, 2});
    auto* out = Make<SphereCollider>("Out", {0, 0, 4.5f});
    // The capsule's settings were changed after it was added, so a Physics stage has to pick them
    // up before the query.
    Frames(1);
    Collider* found[40];
    // Surface distances from the origin are 0 for Inside, 1.5 for Close and 3.5 for Reaching,
    // whose length of 4 along x runs from 3.5 to 7.5. Out starts at 4.0, beyond the radius of 3.8.
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 3.8f, found), 3);
    EXPECT_EQ(found[0], inside) << "the centre lies in it";
    EXPECT_EQ(found[1], close);
    EXPECT_EQ(found[2], reaching);
    Collider* one[1];
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 3.8f, one), 1);
    EXPECT_EQ(one[0], inside);
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 4.5f}, 0.1f));
    // This form returns its own container, so no buffer size limits it and all four are reported.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 100).size(), 4u);
    // A negative radius finds nothing, even with a collider touching the centre.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, -1, found), 0);
    (void)out;
}

TEST_F(PhysicsQueries, PlacementFollowsPositionRotationAndScale) {
    GameObject* parent = World::Instance().CreateGameObject("Zombie");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = World::Instance().CreateGameObject("Aura", parent->transform());
    child->transform()->SetLocalPosition({0, 1, 0});
    child->transform()->SetLocalScale({1, 3, 1});
    auto* aura = child->AddComponent<SphereCollider>();
    aura->radius = 1;
    auto* box = parent->AddComponent<BoxCollider>();
    box->center = {0, 0, 1};
    box->size = {1, 1, 4};
    Frames(1);
    // Sphere: centre (10, 2, 0), radius 1 * the largest scale (2 * 3).
    const Shape& s = aura->worldShape();
    EXPECT_EQ(s.a, Vector3(10, 2, 0));
    EXPECT_FLOAT_EQ(s.radius, 6);

    // Turning the parent by 90° about y swings the box's z extent onto x.
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    RaycastHit hit;
    // The ray meets the Aura at x = 10 + sqrt(36 - 4), about 15.66. The turned box would end at x
    // = 16 and be hit first, but the stored one still ends at x = 11.
    ASSERT_TRUE(Physics::Raycast({30, 0, 0}, {-1, 0, 0}, hit, 100, 1 << 0));
    EXPECT_EQ(hit.collider, aura) << "before the Physics stage the old placement stands";
    Frames(1);
    Collider* found[4];
    // The box now spans x from 8 to 16, so this probe touches it and the one at 16.15 does not.
    // The Aura's surface is about 0.18 away, outside the probe's 0.1, which leaves one result.
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({15.85f, 0, 0}, 0.1f, found), 1);
    EXPECT_EQ(found[0], box) << "centre (12, 0, 0), half length 4 along x";
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({16.15f, 0, 0}, 0.1f, found), 0);
    // The Aura does cover this point, so the results are searched for the box instead of expecting
    // none.
    int n = Physics::OverlapSphereNonAlloc({10, 0, 5}, 0.5f, found);
    for (int i = 0; i < n; ++i)
        EXPECT_NE(found[i], box) << "the box no longer reaches along z";

    // A capsule lying along z under a scale of 2 along z: 4 end to end, radius 0.5.
    auto* cap = Make<CapsuleCollider>("Lying", {0, 0, 50});
    cap->direction = 2;
    cap->transform()->SetLocalScale({1, 1, 2});
    // This brings the stored placements up to date without running a whole frame.
    Physics::SyncTransforms();
    // The capsule ends at z = 50 + 2 = 52, and the two probes lie just inside and just outside
    // that tip.
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 51.95f}, 0.01f));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 52.05f}, 0.01f));
    // The scale along z must lengthen the capsule without thickening it: 0.6 is outside the radius
    // of 0.5.
    EXPECT_FALSE(Physics::CheckSphere({0, 0.6f, 50}, 0.01f));
}

TEST_F(PhysicsQueries, DisabledInactiveAndDestroyedCollidersAreNotFound) {
    auto* c = Make<SphereCollider>("Body", {0, 0, 5});
    GameObject* go = c->gameObject();
    auto seen = [] { return Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100); };
    ASSERT_TRUE(seen());
    c->SetEnabled(false);
    EXPECT_FALSE(seen());
    c->SetEnabled(true);
    EXPECT_TRUE(seen());
    go->SetActive(false);
    EXPECT_FALSE(seen());
    EXPECT_EQ(Physics::colliderCount(), 0);
    go->SetActive(true);
    EXPECT_TRUE(seen());
    // Destroy is deferred to the end of the frame, unlike SetEnabled and SetActive, which are seen
    // by the very next query.
    World::Instance().Destroy(go);
    EXPECT_TRUE(seen()) << "until the end of the frame the object still answers";
    Frames(1);
    EXPECT_FALSE(seen());
    EXPECT_EQ(Physics::colliderCount(), 0);

    // A segment starting inside a collider does not report it, but reports what lies beyond.
    auto* big = Make<SphereCollider>("Big", {0, 0, 0});
    big->radius = 5;
    auto* beyond = Make<SphereCollider>("Beyond", {0, 0, 8});
    RaycastHit hits[4];
    ASSERT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, hits, 100), 1);
    EXPECT_EQ(hits[0].collider, beyond);
}

TEST_F(PhysicsQueries, BrokenAndFarOffValuesGiveNoHitsAndNoHarm) {
    Make<SphereCollider>("Here", {0, 0, 5});
    auto* far = Make<SphereCollider>("Far", {1e7f, 0, 0});
    // A NaN coordinate gives the box no place at all; it must neither match a query nor spoil the
    // results for the others.
    auto* lost = Make<BoxCollider>("Lost", {NAN, 0, 0});
    Frames(1);
    RaycastHit hits[4];
    Collider* found[4];
    const float nan = NAN, inf = INFINITY;
    EXPECT_EQ(Physics::RaycastNonAlloc({nan, 0, 0}, {0, 0, 1}, hits), 0);
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {nan, 0, 1}, hits), 0);
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, hits, nan), 0);
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, hits, -1), 0);
    // Infinity is a valid length, while NaN and negative lengths are refused. Only Here lies on
    // the z axis, hence one hit.
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, hits, inf), 1) << "an endless ray";
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({nan, 0, 0}, 1, found), 0);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, nan, found), 0);
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({1e7f, 0, 0}, 1, found), 1);
    EXPECT_EQ(found[0], far);
    // Near 1e7 neighbouring floats are a whole unit apart, more than the sphere's radius, so only
    // the collider is checked and not the distance.
    ASSERT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {1, 0, 0}, hits), 1) << "a long way, in one go";
    EXPECT_EQ(hits[0].collider, far);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, inf, found), 2)
        << "everything placed somewhere; the box at no place touches nothing";
    // A finite position brings the box back into the queries; it needs no re-enabling.
    lost->transform()->SetPosition({0, 0, 20});
    Frames(1);
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, hits, 100), 2) << "found once placed";
}

}  // namespace
