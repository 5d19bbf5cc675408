// Transform math through parent chains, reparenting, child order and child paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/World.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;

namespace {

// Transform results are compared, within a tolerance, with points worked out by hand and with
// placements recomputed from local values. The fixture's Make creates an object in the shared
// world and hands back its transform, which the tests edit and read. ChainPoint and ChainRotation
// climb from a node to its root using local values only. That gives the random-edit test a second
// answer that does not depend on any cached world placement.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public testing_support::RuntimeFixture {
protected:
    Transform* Make(const char* name, Transform* parent = nullptr) {
        return World::Instance().CreateGameObject(name, parent)->transform();
    }
};

// One parent placement with a matching pair of points. The pair is used in both directions: local
// to world, and world back to local.
struct PointCase {
    const char* what;
    Vector3 parentPos, parentEuler, parentScale;
    Vector3 childLocal;
    Vector3 expectedWorld;
};

TEST_F(TransformTest, ChildPositionsFollowTheParentChain) {
    // In the last case (1, 0, 1) is scaled to (2, 0, 2), turned by 180 degrees to (-2, 0, -2) and
    // moved by 5 to (3, 0, -2). Another order of these steps would give a different point.
    const PointCase cases[] = {
        {"identity", {}, {}, {1, 1, 1}, {1, 2, 3}, {1, 2, 3}},
        {"translated", {10, 0, -5}, {}, {1, 1, 1}, {1, 2, 3}, {11, 2, -2}},
        {"yaw 90 turns forward into right", {}, {0, 90, 0}, {1, 1, 1}, {0, 0, 1}, {1, 0, 0}},
        {"pitch 90 turns forward into down", {}, {90, 0, 0}, {1, 1, 1}, {0, 0, 1}, {0, -1, 0}},
        {"roll 90 turns right into up", {}, {0, 0, 90}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        {"scaled", {}, {}, {2, 3, 4}, {1, 1, 1}, {2, 3, 4}},
        {"scale then rotate then move", {5, 0, 0}, {0, 180, 0}, {2, 2, 2}, {1, 0, 1}, {3, 0, -2}},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.what);
        Transform* p = Make("p");
        p->SetPosition(c.parentPos);
        p->SetEulerAngles(c.parentEuler);
        p->SetLocalScale(c.parentScale);
        Transform* child = Make("c", p);
        child->SetLocalPosition(c.childLocal);
        ExpectNear(child->position(), c.expectedWorld);
        ExpectNear(p->TransformPoint(c.childLocal), c.expectedWorld);
        ExpectNear(p->InverseTransformPoint(c.expectedWorld), c.childLocal);
        // Setting the world position back gives the same local one.
        child->SetPosition(c.expectedWorld);
        ExpectNear(child->localPosition(), c.childLocal);
    }
}

TEST_F(TransformTest, EulerAnglesRoundTripInEngineOrder) {
    const Vector3 cases[] = {{0, 0, 0},    {30, 0, 0},     {0, 45, 0},  {0, 0, 60},
                             {10, 20, 30}, {80, 200, 300}, {350, 10, 5}};
    // Rotations are compared, not angles, because different triples can name the same rotation:
    // 350 degrees may come back as -10.
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << e.x << " " << e.y << " " << e.z;
    }
    // z first, then x, then y: a yaw applied after a pitch keeps the tilt.
    Quaternion q = Quaternion::Euler(30, 90, 0);
    // Pitch 30 takes forward to (0, -0.5, 0.866), then yaw 90 swings it to (0.866, -0.5, 0). With
    // the yaw first, the pitch would turn about the vector's own axis and leave (1, 0, 0). The
    // cosine's argument is 30 degrees in radians.
    ExpectNear(q * Vector3::forward(), Vector3{std::cos(0.5235988f), -0.5f, 0}.normalized(), 1e-4f);
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalPlacementAsAsked) {
    Transform* a = Make("a");
    a->SetPosition({10, 0, 0});
    a->SetEulerAngles({0, 90, 0});
    Transform* b = Make("b");
    b->SetPosition({1, 2, 3});
    // With true the world placement is kept, so the local values have to absorb the parent's move
    // and turn.
    b->SetParent(a, true);
    ExpectNear(b->position(), {1, 2, 3});
    EXPECT_LT(Quaternion::Angle(b->rotation(), Quaternion::identity()), 0.01f);

    Transform* c = Make("c");
    c->SetLocalPosition({1, 0, 0});
    c->SetParent(a, false);
    ExpectNear(c->localPosition(), {1, 0, 0});
    // The parent's yaw of 90 turns the local (1, 0, 0) into (0, 0, -1), and its position adds 10
    // on x.
    ExpectNear(c->position(), {10, 0, -1});
    // A parent below the child itself would make a cycle and is refused.
    a->SetParent(c);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(TransformTest, ChildOrderAndPaths) {
    Transform* root = Make("Root");
    Transform* bg = Make("BG", root);
    Transform* close = Make("btnClose", bg);
    Transform* title = Make("title", bg);
    EXPECT_EQ(root->Find("BG/btnClose"), close);
    EXPECT_EQ(root->Find("BG/title"), title);
    // A miss at the last step or at the first step of a path gives null.
    EXPECT_EQ(root->Find("BG/missing"), nullptr);
    EXPECT_EQ(root->Find("missing/btnClose"), nullptr);
    EXPECT_EQ(bg->childCount(), 2);
    EXPECT_EQ(close->GetSiblingIndex(), 0);
    // New children join at the end, so the order was close, title; this call swaps them.
    close->SetAsLastSibling();
    EXPECT_EQ(bg->GetChild(0), title);
    EXPECT_EQ(bg->GetChild(1), close);
    close->SetSiblingIndex(0);
    EXPECT_EQ(bg->GetChild(0), close);
    // An index past the last child gives null.
    EXPECT_EQ(bg->GetChild(5), nullptr);
    // A null parent makes the title a root and takes it out of its old parent's list.
    title->SetParent(nullptr);
    EXPECT_EQ(bg->childCount(), 1);
    EXPECT_EQ(title->parent(), nullptr);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    Transform* t = Make("t");
    t->SetPosition({1, 1, 1});
    t->LookAt(Vector3{1, 1, 11});
    ExpectNear(t->forward(), {0, 0, 1});
    // The target lies at (-10, 0, 0) from the object, so forward is -x after normalizing, and up
    // stays vertical.
    t->LookAt(Vector3{-9, 1, 1});
    ExpectNear(t->forward(), {-1, 0, 0});
    ExpectNear(t->up(), {0, 1, 0});
}

// The cached world placement against the same placement computed up the parent chain from the
// local values, after random edits anywhere in a family: a stale cache anywhere shows up here.
Vector3 ChainPoint(const Transform* t, Vector3 p) {
    // Each level scales, then rotates, then moves the point into its parent's space. The loop ends
    // after the root, where the point is in world space.
    for (; t; t = t->parent())
        p = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), p);
    return p;
}

// Ancestors multiply on the left, so the node's own rotation applies first and the root's last.
Quaternion ChainRotation(const Transform* t) {
    Quaternion q = Quaternion::identity();
    for (; t; t = t->parent())
        q = t->localRotation() * q;
    return q;
}

TEST_F(TransformTest, CachedPlacementMatchesTheChainAfterAnyEdit) {
    // A fixed seed makes a failing step come up again on the next run.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-3, 3);
    std::vector<Transform*> all{Make("Root")};
    for (int i = 1; i < 40; ++i) {
        std::uniform_int_distribution<size_t> pick(0, all.size() - 1);
        // Hanging each new node under a random earlier one gives 40 nodes in chains of mixed
        // depth, with no cycle.
        all.push_back(Make("Node", all[pick(rng)]));
    }
    std::uniform_int_distribution<size_t> pick(0, all.size() - 1);
    // A point away from the origin shows errors in a node's own rotation and scale, which its
    // position alone would hide.
    const Vector3 probe(0.5f, -1, 2);
    for (int step = 0; step < 400; ++step) {
        Transform* t = all[pick(rng)];
        switch (step % 6) {
            case 0:
                t->SetLocalPosition({u(rng), u(rng), u(rng)});
                break;
            case 1:
                t->SetLocalEulerAngles({u(rng) * 30, u(rng) * 30, u(rng) * 30});
                break;
            case 2:
                // Factors stay between 0.4 and 1.6. A zero scale could not be undone by
                // InverseTransformPoint.
                t->SetLocalScale({1 + u(rng) * 0.2f, 1 + u(rng) * 0.2f, 1 + u(rng) * 0.2f});
                break;
            case 3:
                t->SetPosition({u(rng), u(rng), u(rng)});
                break;
            case 4:
                t->SetRotation(Quaternion::Euler(u(rng) * 30, u(rng) * 30, 0));
                break;
            case 5: {
                Transform* p = all[pick(rng)];
                // A parent taken from below the node would make a cycle, so that pick is skipped.
                // Steps 5, 17, 29 keep the world placement, and steps 11, 23, 35 keep the local
                // one.
                if (!p->IsChildOf(t)) t->SetParent(p, step % 12 == 5);
                break;
            }
        }
        // Read a few so that parts of the family are fresh when the next edit lands.
        for (int r = 0; r < 3; ++r) {
            Transform* q = all[pick(rng)];
            SCOPED_TRACE(step);
            // The tolerance is wider than the default because rounding adds up along a deep chain.
            ExpectNear(q->position(), ChainPoint(q, Vector3::zero()), 2e-3f);
            ExpectNear(q->TransformPoint(probe), ChainPoint(q, probe), 2e-3f);
            // The way back loses what float loses on the world point's size.
            Vector3 w = q->TransformPoint(probe);
            // The allowance grows with the distance from the origin: a world point of length 50
            // may miss by 0.1.
            ExpectNear(q->InverseTransformPoint(w), probe, 2e-3f * std::max(1.0f, w.magnitude()));
            Quaternion a = q->rotation(), b = ChainRotation(q);
            // A quaternion and its negative are the same rotation, so the dot product may be 1 or
            // -1.
            EXPECT_NEAR(std::fabs(Quaternion::Dot(a, b)), 1.0f, 1e-4f);
        }
    }
    // The random reads can miss nodes left stale by the last edits, so the whole family is checked
    // once more.
    for (Transform* q : all)
        ExpectNear(q->position(), ChainPoint(q, Vector3::zero()), 2e-3f);
}

}  // namespace
