// An agent on a level's ground: it walks round the building to where it is sent, brakes and
// stops there, waits when stopped and walks on when resumed, follows speed changes, warps, and
// keeps to its ground when the level slides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateError.h"
#include "engine/core/App.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

float Flat(Vector3 a, Vector3 b) {
    return Vector2(a.x - b.x, a.z - b.z).magnitude();
}

// Inside the building (a 6 x 6 box at the level's origin) grown by r?
bool InBuilding(Vector3 local, float r) {
    return std::fabs(local.x) < 3 + r - 1e-3f && std::fabs(local.z) < 3 + r - 1e-3f;
}

class NavAgents : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        level = World::Instance().CreateGameObject("Level");
        surface = level->AddComponent<NavMeshSurface>();
        surface->SetSize({40, 40});
        surface->SetAgentRadius(0.4f);
        building = World::Instance().CreateGameObject("Building", level->transform());
        buildingObstacle = building->AddComponent<NavMeshObstacle>();
        buildingObstacle->SetSize({6, 8, 6});
    }

    NavMeshAgent* MakeAgent(Vector3 at) {
        GameObject* go = World::Instance().CreateGameObject("Zombie", level->transform());
        go->transform()->SetPosition(at);
        NavMeshAgent* a = go->AddComponent<NavMeshAgent>();
        a->SetSpeed(3);
        a->SetAngularSpeed(200);
        a->SetAcceleration(20);
        a->SetRadius(0.4f);
        a->SetHeight(3.5f);
        return a;
    }

    // Steps until the agent has come to rest at its destination, or the time is up.
    static float WalkUntilArrived(NavMeshAgent* a, float maxSeconds) {
        for (float t = 0; t < maxSeconds; t += kDt) {
            App::Frame(kDt);
            if (a->remainingDistance() < 0.05f && a->velocity().magnitude() < 1e-3f) return t;
        }
        return maxSeconds;
    }

    GameObject* level = nullptr;
    GameObject* building = nullptr;
    NavMeshSurface* surface = nullptr;
    NavMeshObstacle* buildingObstacle = nullptr;
};

}  // namespace

TEST_F(NavAgents, WalksRoundTheBuildingAcceleratingAndBrakingWithinItsLimits) {
    NavMeshAgent* a = MakeAgent({-10, 0, 0.5f});
    Transform* t = a->transform();
    ASSERT_TRUE(a->SetDestination({10, 0, -0.5f}));
    EXPECT_TRUE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    const auto& corners = a->path().corners;
    ASSERT_EQ(corners.size(), 4u) << "start, two corners of the grown building, end";
    EXPECT_LT(Flat(corners.front(), {-10, 0, 0.5f}), 1e-4f);
    EXPECT_LT(Flat(corners.back(), {10, 0, -0.5f}), 1e-4f);
    float expected = 0;
    for (size_t i = 1; i < corners.size(); ++i)
        expected += Flat(corners[i], corners[i - 1]);
    EXPECT_NEAR(a->remainingDistance(), expected, 1e-3f);

    float lastSpeed = 0, topSpeed = 0, walked = 0;
    Vector3 last = t->position();
    Vector3 lastForward = t->forward();
    for (int f = 0; f < 60 * 15; ++f) {
        App::Frame(kDt);
        Vector3 p = t->position();
        EXPECT_FALSE(InBuilding(p, 0.4f)) << "frame " << f;
        EXPECT_NEAR(p.y, 0, 1e-5f);
        float speed = a->velocity().magnitude();
        EXPECT_LE(speed, 3 + 1e-3f);
        EXPECT_LE(speed - lastSpeed, 20 * kDt + 1e-3f) << "speeds up faster than its acceleration";
        EXPECT_GE(speed - lastSpeed, -20 * kDt - 1e-3f)
            << "brakes harder than its acceleration at frame " << f << " speed " << speed;
        EXPECT_LT(Flat(a->nextPosition(), p), 1e-5f);
        EXPECT_LE(Vector3::Angle(lastForward, t->forward()), 200 * kDt + 0.01f)
            << "turns faster than its angular speed at frame " << f;
        lastForward = t->forward();
        walked += Flat(p, last);
        last = p;
        lastSpeed = speed;
        topSpeed = std::max(topSpeed, speed);
    }
    EXPECT_NEAR(topSpeed, 3, 1e-3f);
    EXPECT_LT(Flat(t->position(), {10, 0, -0.5f}), 0.03f);
    EXPECT_NEAR(walked, expected, 0.05f) << "walked the shortest way";
    EXPECT_LT(a->remainingDistance(), 0.03f);
    EXPECT_EQ(a->velocity().magnitude(), 0.0f);
    // Facing where it last walked: along the last leg.
    Vector3 leg = (corners[3] - corners[2]).normalized();
    EXPECT_GT(Vector3::Dot(t->forward(), leg), 0.999f);
}

TEST_F(NavAgents, StopsWhenToldKeepsItsPathAndWalksOnWhenResumed) {
    NavMeshAgent* a = MakeAgent({-10, 0, -10});
    ASSERT_TRUE(a->SetDestination({10, 0, -10}));
    Frames(60);
    EXPECT_GT(a->velocity().magnitude(), 2.9f);
    a->SetIsStopped(true);
    EXPECT_TRUE(a->isStopped());
    Frames(15);  // 3 / 20 s of braking, then standing
    Vector3 held = a->transform()->position();
    EXPECT_LT(a->velocity().magnitude(), 1e-3f);
    Frames(120);
    EXPECT_LT(Flat(a->transform()->position(), held), 1e-4f);
    EXPECT_TRUE(a->hasPath());
    float left = a->remainingDistance();
    EXPECT_GT(left, 10);
    a->SetIsStopped(false);
    float took = WalkUntilArrived(a, 20);
    // About the walk left at 3 per second, plus speeding up and braking.
    EXPECT_NEAR(took, left / 3 + 0.15f, 0.25f);
    EXPECT_LT(Flat(a->transform()->position(), {10, 0, -10}), 0.03f);
    // A new destination after arriving sets it walking again.
    ASSERT_TRUE(a->SetDestination({-10, 0, 10}));
    EXPECT_LT(WalkUntilArrived(a, 20), 20);
    EXPECT_LT(Flat(a->transform()->position(), {-10, 0, 10}), 0.03f);
}

TEST_F(NavAgents, FollowsSpeedChangesAtItsAcceleration) {
    NavMeshAgent* a = MakeAgent({-18, 0, -15});
    ASSERT_TRUE(a->SetDestination({18, 0, -15}));
    Frames(60);
    EXPECT_NEAR(a->velocity().magnitude(), 3, 1e-3f);
    struct Step {
        float speed;
        int framesToReach;  // |change| / 20 per second, in frames, rounded up
    } steps[] = {{6, 9}, {1.5f, 14}, {0, 5}, {4, 12}};
    for (const Step& s : steps) {
        a->SetSpeed(s.speed);
        EXPECT_EQ(a->speed(), s.speed);
        Frames(s.framesToReach - 1);
        EXPECT_GT(std::fabs(a->velocity().magnitude() - s.speed), 1e-3f)
            << "too soon at " << s.speed;
        Frames(2);
        EXPECT_NEAR(a->velocity().magnitude(), s.speed, 1e-3f);
    }
    a->SetSpeed(-1);  // refused, with a warning
    EXPECT_EQ(a->speed(), 4);
}

TEST_F(NavAgents, WarpsDroppingItsPathAndLandsOutsideTheBuilding) {
    NavMeshAgent* a = MakeAgent({-10, 0, 0});
    ASSERT_TRUE(a->SetDestination({10, 0, 0}));
    Frames(30);
    ASSERT_TRUE(a->Warp({5, 0, -8}));
    EXPECT_LT(Flat(a->transform()->position(), {5, 0, -8}), 1e-5f);
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->velocity().magnitude(), 0.0f);
    EXPECT_TRUE(a->path().corners.empty());
    Frames(30);
    EXPECT_LT(Flat(a->transform()->position(), {5, 0, -8}), 1e-5f) << "no path, no walking";

    // Into the building: out at the nearest free point of its grown wall.
    ASSERT_TRUE(a->Warp({0.5f, 0, 2.5f}));
    EXPECT_NEAR(a->transform()->position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(a->transform()->position().z, 3.4f, 1e-3f);
    // A destination inside the building ends at its wall, as near as can be.
    ASSERT_TRUE(a->SetDestination({-1, 0, -2.8f}));
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_LT(WalkUntilArrived(a, 20), 20);
    EXPECT_NEAR(a->transform()->position().x, -1, 1e-2f);
    EXPECT_NEAR(a->transform()->position().z, -3.4f, 1e-2f);

    a->SetEnabled(false);
    EXPECT_FALSE(a->Warp({0, 0, 10}));
    EXPECT_FALSE(a->SetDestination({0, 0, 10}));
    a->SetEnabled(true);
    EXPECT_TRUE(a->isOnNavMesh());
}

TEST_F(NavAgents, AReenabledAgentStartsAfresh) {
    NavMeshAgent* a = MakeAgent({-10, 0, -10});
    ASSERT_TRUE(a->SetDestination({10, 0, -10}));
    a->SetIsStopped(true);
    a->SetEnabled(false);
    EXPECT_FALSE(a->isOnNavMesh());
    // Taken back from a pool elsewhere: enabled there, then sent on.
    a->transform()->SetPosition({-10, 0, 10});
    a->SetEnabled(true);
    EXPECT_FALSE(a->isStopped());
    EXPECT_FALSE(a->hasPath());
    ASSERT_TRUE(a->SetDestination({10, 0, 10}));
    EXPECT_LT(WalkUntilArrived(a, 20), 20);
}

TEST_F(NavAgents, KeepsToTheGroundOfALevelThatSlides) {
    // The level slides in from x = 175 over 1 s, as the next level does, while the agent walks.
    level->transform()->SetPosition({175, 0, 0});
    NavMeshAgent* a = MakeAgent({175 - 10, 0, 0});
    ASSERT_TRUE(a->SetDestination({175 + 10, 0, 0}));
    for (int f = 1; f <= 60; ++f) {
        level->transform()->SetPosition({175 - 175 * f / 60.0f, 0, 0});
        App::Frame(kDt);
        Vector3 local = level->transform()->InverseTransformPoint(a->transform()->position());
        EXPECT_FALSE(InBuilding(local, 0.4f)) << "frame " << f;
    }
    // The path's corners are where the building stands now.
    for (Vector3 c : a->path().corners)
        EXPECT_FALSE(InBuilding(c, 0.4f));
    EXPECT_LT(Flat(a->destination(), {10, 0, 0}), 1e-3f);
    EXPECT_LT(WalkUntilArrived(a, 20), 20);
    EXPECT_LT(Flat(a->transform()->position(), {10, 0, 0}), 0.03f);

    // A turned level carries its ground along too.
    level->transform()->SetEulerAngles({0, 90, 0});
    Frames(1);
    Vector3 local = level->transform()->InverseTransformPoint(a->transform()->position());
    EXPECT_LT(Flat(local, {10, 0, 0}), 0.03f);
}

TEST_F(NavAgents, ObstaclesComingAndGoingRebuildTheGround) {
    NavMeshAgent* a = MakeAgent({-10, 0, 0});
    ASSERT_TRUE(a->SetDestination({10, 0, 0}));
    EXPECT_EQ(a->path().corners.size(), 4u);
    building->SetActive(false);  // the building has sunk
    Frames(1);
    EXPECT_EQ(a->path().corners.size(), 2u) << "straight across once the building is gone";
    building->SetActive(true);
    Frames(1);
    EXPECT_EQ(a->path().corners.size(), 4u);
    // A moved obstacle counts once the surface is built again, as when a level is entered.
    building->transform()->SetLocalPosition({0, 0, 8});
    surface->BuildNavMesh();
    EXPECT_TRUE(a->pathPending());
    Frames(1);
    EXPECT_FALSE(a->pathPending());
    EXPECT_EQ(a->path().corners.size(), 2u);
}

// A fence across one agent's way breaks and is mended: that agent plans again each time, the
// one walking far from it keeps its path untouched.
TEST_F(NavAgents, AFenceChangingReplansOnlyTheAgentsWhoseWayItTouches) {
    GameObject* fence = World::Instance().CreateGameObject("Fence", level->transform());
    fence->transform()->SetLocalPosition({0, 0, 12});
    auto* fenceObstacle = fence->AddComponent<NavMeshObstacle>();
    fenceObstacle->SetSize({0.3f, 2, 6});
    fenceObstacle->SetEnabled(false);
    NavMeshAgent* north = MakeAgent({-10, 0, 12});
    NavMeshAgent* south = MakeAgent({-10, 0, -12});
    // Walks past the fence's side: a new fence cannot be in its way.
    NavMeshAgent* beside = MakeAgent({5, 0, -2});
    Frames(1);
    ASSERT_TRUE(north->SetDestination({10, 0, 12}));
    ASSERT_TRUE(south->SetDestination({10, 0, -12}));
    ASSERT_TRUE(beside->SetDestination({5, 0, 19}));
    Frames(2);
    std::vector<Vector3> southPath = south->path().corners;
    EXPECT_EQ(north->path().corners.size(), 2u);

    fenceObstacle->SetEnabled(true);
    surface->BuildNavMesh();
    EXPECT_TRUE(north->pathPending()) << "the fence stands across its way";
    EXPECT_FALSE(south->pathPending());
    EXPECT_FALSE(beside->pathPending());
    Frames(1);
    EXPECT_EQ(north->path().corners.size(), 4u) << "round the two corners of one end of the fence";
    EXPECT_EQ(south->path().corners.size(), southPath.size());

    fenceObstacle->SetEnabled(false);
    surface->BuildNavMesh();
    EXPECT_TRUE(north->pathPending()) << "its way round the fence may now be cut short";
    EXPECT_FALSE(south->pathPending());
    Frames(1);
    EXPECT_EQ(north->path().corners.size(), 2u) << "straight again";
}

// A fence that comes down on an agent puts it beside the fence at once; one standing clear of the
// fence, or of one that goes, stays where it is.
TEST_F(NavAgents, AnObstacleComingDownOnAnAgentPutsItBeside) {
    GameObject* fence = World::Instance().CreateGameObject("Fence", level->transform());
    fence->transform()->SetLocalPosition({0, 0, 12});
    auto* fenceObstacle = fence->AddComponent<NavMeshObstacle>();
    fenceObstacle->SetSize({0.3f, 2, 6});
    fenceObstacle->SetEnabled(false);
    NavMeshAgent* under = MakeAgent({0.1f, 0, 12});
    NavMeshAgent* clear = MakeAgent({-10, 0, 12});
    Frames(1);
    Vector3 clearAt = clear->transform()->position();
    fenceObstacle->SetEnabled(true);
    surface->BuildNavMesh();
    Frames(1);
    // Grown by the agent's radius the fence spans x in [-0.55, 0.55].
    EXPECT_GE(std::fabs(under->transform()->position().x), 0.55f - 1e-3f);
    EXPECT_NEAR(under->transform()->position().z, 12, 1e-3f) << "the shortest way out is sideways";
    EXPECT_EQ(clear->transform()->position(), clearAt);
    Vector3 underAt = under->transform()->position();
    fenceObstacle->SetEnabled(false);
    surface->BuildNavMesh();
    Frames(1);
    EXPECT_EQ(under->transform()->position(), underAt);
}

TEST_F(NavAgents, AnAgentWithNoGroundCannotBeSent) {
    surface->SetEnabled(false);
    NavMeshAgent* a = MakeAgent({0, 0, 10});
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({5, 0, 10}));
    Frames(5);
    EXPECT_LT(Flat(a->transform()->position(), {0, 0, 10}), 1e-6f);
    // The ground comes: the agent finds it by itself.
    surface->SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(a->SetDestination({5, 0, 10}));
}

TEST_F(NavAgents, TemplatesDescribeGroundObstaclesAndAgents) {
    const char* level = R"({"name": "Level9", "components": [
        {"type": "NavMeshSurface", "size": [30, 0, 20], "center": [1, 2], "agentRadius": 0.4}],
      "children": [
        {"name": "Building", "transform": {"position": [0, 0, 0], "rotation": [0, 45, 0]},
         "components": [{"type": "NavMeshObstacle", "size": [4, 10, 4], "center": [0, 5, 0]}]},
        {"name": "Rock", "transform": {"position": [8, 0, 0]},
         "components": [{"type": "NavMeshObstacle", "outline": [[-1, -1], [1, -1], [0, 1]]}]},
        {"name": "Zombie", "transform": {"position": [-10, 0, 0]},
         "components": [{"type": "NavMeshAgent", "speed": 5, "radius": 0.4,
                         "updateRotation": false}]}]})";
    auto tpl = Template::Parse(level, "Level9.json");
    GameObject* go = Prefabs::Instantiate(*tpl);
    auto* s = go->GetComponent<NavMeshSurface>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->size(), Vector2(30, 20));
    EXPECT_EQ(s->center(), Vector2(1, 2));
    NavMeshAgent* a = go->transform()->Find("Zombie")->gameObject()->GetComponent<NavMeshAgent>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->speed(), 5);
    EXPECT_FALSE(a->updateRotation());
    ASSERT_TRUE(a->SetDestination({14, 0, 0}));
    EXPECT_EQ(s->navMesh().obstacleCount(), 2);
    // The turned building is a diamond reaching sqrt(8) along x; the path clears it and the rock.
    for (Vector3 c : a->path().corners) {
        EXPECT_GE(std::fabs(c.x) + std::fabs(c.z), 2 * std::sqrt(2.0f) - 1e-3f);
    }

    struct Bad {
        const char* components;
        const char* mentions;
    } bad[] = {
        {R"([{"type": "NavMeshSurface", "size": [0, 10]}])", "size"},
        {R"([{"type": "NavMeshSurface", "outline": [[0, 0], [4, 0], [1, 1], [0, 4]]}])", "convex"},
        {R"([{"type": "NavMeshSurface", "outline": [[0, 0], [4]]}])", "[x, z]"},
        {R"([{"type": "NavMeshObstacle", "outline": [[0, 0], [1, 0]]}])", "three"},
        {R"([{"type": "NavMeshObstacle", "size": [1, -1, 1]}])", "size"},
        {R"([{"type": "NavMeshAgent", "speed": -2}])", "speed"},
        {R"([{"type": "NavMeshAgent", "radius": "wide"}])", "radius"},
    };
    for (const Bad& b : bad) {
        std::string text = std::string(R"({"name": "X", "components": )") + b.components + "}";
        try {
            Template::Parse(text, "Bad.json");
            ADD_FAILURE() << "accepted " << b.components;
        } catch (const TemplateError& e) {
            EXPECT_NE(std::string(e.what()).find(b.mentions), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Bad.json"), std::string::npos) << e.what();
        }
    }
}

TEST_F(NavAgents, ASavedAgentCopiesWithItsSettings) {
    NavMeshAgent* a = MakeAgent({-10, 0, 0});
    a->SetStoppingDistance(0.5f);
    a->SetUpdatePosition(false);
    GameObject* copy = Prefabs::Instantiate(a->gameObject(), level->transform());
    auto* b = copy->GetComponent<NavMeshAgent>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->speed(), 3);
    EXPECT_EQ(b->angularSpeed(), 200);
    EXPECT_EQ(b->acceleration(), 20);
    EXPECT_EQ(b->radius(), 0.4f);
    EXPECT_EQ(b->height(), 3.5f);
    EXPECT_EQ(b->stoppingDistance(), 0.5f);
    EXPECT_FALSE(b->updatePosition());
    // Without position updates the simulation walks and the object stays.
    ASSERT_TRUE(b->SetDestination({-10, 0, 10}));
    Frames(60);
    EXPECT_LT(Flat(copy->transform()->position(), {-10, 0, 0}), 1e-5f);
    EXPECT_GT(Flat(b->nextPosition(), {-10, 0, 0}), 1.0f);
    // Stopping distance: it brakes to a stop half a unit short.
    Frames(60 * 5);
    EXPECT_NEAR(Flat(b->nextPosition(), {-10, 0, 10}), 0.5f, 0.03f);
}

TEST_F(NavAgents, AnAgentJoinsTheGroundItStandsOn) {
    // The next level waits beside this one, as during a slide.
    GameObject* next = World::Instance().CreateGameObject("Level2");
    next->transform()->SetPosition({175, 0, 0});
    auto* nextSurface = next->AddComponent<NavMeshSurface>();
    nextSurface->SetSize({40, 40});
    NavMeshAgent* here = MakeAgent({-10, 0, 0});
    GameObject* go = World::Instance().CreateGameObject("Zombie2", next->transform());
    go->transform()->SetPosition({175 - 10, 0, 0});
    NavMeshAgent* there = go->AddComponent<NavMeshAgent>();
    EXPECT_EQ(here->surface(), surface);
    EXPECT_EQ(there->surface(), nextSurface);
    // Sent somewhere off its ground, an agent goes to the nearest point of its own ground.
    ASSERT_TRUE(there->SetDestination({100, 0, 0}));
    EXPECT_EQ(there->pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_NEAR(there->path().corners.back().x, 175 - 20 + 0.5f, 1e-3f);
    // The first level goes; its agents wait for ground instead of walking on nothing.
    level->SetActive(false);
    next->transform()->SetPosition({0, 0, 0});
    level->SetActive(true);
    Frames(1);
    EXPECT_TRUE(here->isOnNavMesh());
}
