// A horde crossing a level: it flows round the building and round itself, and comes to rest with
// nobody standing in anybody else or in the building.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"

using engine::NavAgentParams;
using engine::NavCrowd;
using engine::NavMesh;
using engine::Vector2;

namespace {

constexpr float kRadius = 0.4f;
constexpr float kDt = 1.0f / 60.0f;

// How far p lies from the building [-5, 5] x [-5, 5]; negative inside.
float OutsideBuilding(Vector2 p) {
    float dx = std::fabs(p.x) - 5, dy = std::fabs(p.y) - 5;
    if (dx < 0 && dy < 0) return std::max(dx, dy);
    return Vector2(std::max(dx, 0.0f), std::max(dy, 0.0f)).magnitude();
}

struct Horde {
    NavMesh mesh;
    NavCrowd crowd{&mesh};
    std::vector<int> ids;

    explicit Horde(int count) {
        mesh.SetGroundRect({0, 0}, {60, 60});
        mesh.AddBox({0, 0}, {10, 10}, 0);
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> u(0, 1);
        NavAgentParams p;
        p.radius = kRadius;
        p.speed = 3;
        p.acceleration = 20;
        p.angularSpeed = 200;
        for (int i = 0; i < count; ++i) {
            // A loose crowd south of the building, deliberately with some agents on top of others.
            float x = -10 + 20 * u(rng);
            float y = -24 + 8 * u(rng);
            Vector2 at(x, y);
            ids.push_back(crowd.AddAgent(at, p));
        }
    }

    // Steps until nobody moves (or the time is up); returns the seconds it took.
    float Settle(float maxSeconds) {
        int still = 0;
        for (int f = 0; f < static_cast<int>(maxSeconds / kDt); ++f) {
            crowd.Step(kDt);
            float fastest = 0;
            for (int id : ids)
                fastest = std::max(fastest, crowd.Velocity(id).magnitude());
            still = fastest < 0.05f ? still + 1 : 0;
            if (still > 30) return f * kDt;
        }
        return maxSeconds;
    }

    void ExpectApartAndOutside() const {
        float closest = 1e9f;
        for (size_t i = 0; i < ids.size(); ++i) {
            Vector2 a = crowd.Position(ids[i]);
            EXPECT_GT(OutsideBuilding(a), kRadius - 0.01f) << "agent " << i << " in the building";
            for (size_t j = i + 1; j < ids.size(); ++j) {
                closest = std::min(closest, (a - crowd.Position(ids[j])).magnitude());
            }
        }
        EXPECT_GE(closest, 0.8f * 2 * kRadius);
    }
};

}  // namespace

TEST(NavCrowd, HordeFlowsRoundTheBuildingToItsPlacesAndSettles) {
    Horde h(200);
    // One place each, in rows north of the building, so every agent must pass it.
    for (size_t i = 0; i < h.ids.size(); ++i) {
        Vector2 place(-19 + 2.0f * static_cast<float>(i % 20),
                      8 + 2.0f * static_cast<float>(i / 20));
        ASSERT_TRUE(h.crowd.SetDestination(h.ids[i], place));
    }
    float minOutside = 1e9f;
    int steps = 0;
    for (; steps < 60 * 40; ++steps) {
        h.crowd.Step(kDt);
        for (int id : h.ids)
            minOutside = std::min(minOutside, OutsideBuilding(h.crowd.Position(id)));
        int arrived = 0;
        for (int id : h.ids)
            arrived += h.crowd.Arrived(id);
        if (arrived == static_cast<int>(h.ids.size())) break;
    }
    EXPECT_LT(steps, 60 * 40) << "not everyone arrived";
    EXPECT_GT(minOutside, kRadius - 0.01f) << "someone walked through the building on the way";
    h.Settle(5);
    h.ExpectApartAndOutside();
    for (size_t i = 0; i < h.ids.size(); ++i) {
        Vector2 place(-19 + 2.0f * static_cast<float>(i % 20),
                      8 + 2.0f * static_cast<float>(i / 20));
        EXPECT_LT((h.crowd.Position(h.ids[i]) - place).magnitude(), 0.05f) << "agent " << i;
    }
}

TEST(NavCrowd, HordeSentToOnePlaceGathersThereWithoutPilingUp) {
    Horde h(200);
    // Everybody wants the same spot at the north wall.
    for (int id : h.ids)
        ASSERT_TRUE(h.crowd.SetDestination(id, {0.5f, 5.6f}));
    float took = h.Settle(60);
    EXPECT_LT(took, 60.0f) << "the horde never came to rest";
    h.ExpectApartAndOutside();
    float farthest = 0;
    for (int id : h.ids)
        farthest = std::max(farthest, (h.crowd.Position(id) - Vector2(0.5f, 5.6f)).magnitude());
    // They gather round the spot, packed, not strung out across the level: 200 discs of 0.8
    // packed against a wall fill a half disc of about 9, and some wrap round the corners.
    EXPECT_LT(farthest, 16.0f);
}

TEST(NavCrowd, OppositeStreamsPassEachOther) {
    // Two packed columns of 60 walk head on through each other in the open to places a little
    // apart on the far side; nobody may stall on the way.
    NavMesh mesh;
    mesh.SetGroundRect({0, 0}, {60, 60});
    NavCrowd crowd(&mesh);
    NavAgentParams p;
    p.radius = kRadius;
    p.speed = 3;
    p.acceleration = 20;
    std::vector<int> ids;
    std::vector<Vector2> goals;
    for (int i = 0; i < 120; ++i) {
        float side = i < 60 ? -1.0f : 1.0f;
        float col = static_cast<float>(i % 6), row = static_cast<float>(i % 60 / 6);
        ids.push_back(crowd.AddAgent({side * (12 + col), -4.5f + row}, p));
        goals.push_back({-side * (12 + 1.8f * col), 1.8f * (row - 4.5f)});
        ASSERT_TRUE(crowd.SetDestination(ids.back(), goals.back()));
    }
    int steps = 0;
    for (; steps < 60 * 30; ++steps) {
        crowd.Step(kDt);
        int arrived = 0;
        for (int id : ids)
            arrived += crowd.Arrived(id);
        if (arrived == static_cast<int>(ids.size())) break;
    }
    EXPECT_LT(steps, 60 * 30) << "the streams jammed";
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_LT((crowd.Position(ids[i]) - goals[i]).magnitude(), 0.05f) << "agent " << i;
    }
}
