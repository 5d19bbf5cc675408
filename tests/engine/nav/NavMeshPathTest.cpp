// Paths across a level: shortest, never through a grown obstacle, and sensible when the goal is
// buried, off the ground or cut off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

#include "engine/nav/NavMesh.h"

using engine::NavMesh;
using engine::NavMeshPathStatus;
using engine::Vector2;

namespace {

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

float Length(const std::vector<Vector2>& path) {
    float len = 0;
    for (size_t i = 1; i < path.size(); ++i)
        len += (path[i] - path[i - 1]).magnitude();
    return len;
}

// How deep p lies inside a counter-clockwise convex outline (negative: outside).
float Depth(std::span<const Vector2> poly, Vector2 p) {
    float depth = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < poly.size(); ++i) {
        Vector2 a = poly[i], e = poly[(i + 1) % poly.size()] - a;
        depth = std::min(depth, Cross(e, p - a) / e.magnitude());
    }
    return depth;
}

// Distance from p to a convex outline, 0 inside.
float DistanceTo(std::span<const Vector2> poly, Vector2 p) {
    if (Depth(poly, p) >= 0) return 0;
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < poly.size(); ++i) {
        Vector2 a = poly[i], e = poly[(i + 1) % poly.size()] - a;
        float t = std::clamp((p.x - a.x) * e.x + (p.y - a.y) * e.y, 0.0f, e.sqrMagnitude()) /
                  e.sqrMagnitude();
        best = std::min(best, (a + e * t - p).magnitude());
    }
    return best;
}

// Walks every segment in small steps: no point may lie inside a grown obstacle, every point
// keeps the agent's radius from the obstacles as given, and stays on the ground.
void ExpectClear(const NavMesh& mesh, int layer, const std::vector<Vector2>& path) {
    float r = mesh.LayerRadius(layer);
    for (size_t s = 1; s < path.size(); ++s) {
        Vector2 a = path[s - 1], b = path[s];
        int steps = std::max(2, static_cast<int>((b - a).magnitude() / 0.01f));
        for (int k = 0; k <= steps; ++k) {
            Vector2 p = a + (b - a) * (static_cast<float>(k) / steps);
            for (int o = 0; o < mesh.GrownObstacleCount(layer); ++o) {
                ASSERT_LT(Depth(mesh.GrownObstacle(layer, o), p), 2e-3f)
                    << "segment " << s << " enters grown obstacle " << o << " at " << p.x << ","
                    << p.y;
            }
            for (int o = 0; o < mesh.obstacleCount(); ++o) {
                ASSERT_GT(DistanceTo(mesh.Obstacle(o), p), r - 2e-3f)
                    << "segment " << s << " comes too close to obstacle " << o;
            }
            ASSERT_GT(Depth(mesh.Ground(), p), r - 2e-3f)
                << "segment " << s << " leaves the ground";
        }
    }
}

// Reference shortest path: every free grown corner linked to every other it can see, where sight
// is decided by separating axes (a different test from the one the mesh uses), then Dijkstra.
float ReferenceLength(const NavMesh& mesh, int layer, Vector2 s, Vector2 g) {
    std::vector<std::span<const Vector2>> polys;
    for (int o = 0; o < mesh.GrownObstacleCount(layer); ++o)
        polys.push_back(mesh.GrownObstacle(layer, o));
    auto blocked = [&](Vector2 a, Vector2 b) {
        for (auto poly : polys) {
            std::vector<Vector2> axes;
            for (size_t i = 0; i < poly.size(); ++i) {
                Vector2 e = poly[(i + 1) % poly.size()] - poly[i];
                axes.push_back(Vector2(e.y, -e.x).normalized());
            }
            Vector2 e = b - a;
            axes.push_back(Vector2(e.y, -e.x).normalized());
            bool separated = false;
            for (Vector2 ax : axes) {
                float pmin = std::numeric_limits<float>::infinity(), pmax = -pmin;
                for (Vector2 p : poly) {
                    float d = p.x * ax.x + p.y * ax.y;
                    pmin = std::min(pmin, d);
                    pmax = std::max(pmax, d);
                }
                float sa = a.x * ax.x + a.y * ax.y, sb = b.x * ax.x + b.y * ax.y;
                if (std::max(sa, sb) < pmin + 2e-3f || std::min(sa, sb) > pmax - 2e-3f) {
                    separated = true;
                    break;
                }
            }
            if (!separated) return true;
        }
        return false;
    };
    std::vector<Vector2> nodes{s, g};
    for (auto poly : polys) {
        for (Vector2 p : poly) {
            bool buried = Depth(mesh.GrownGround(layer), p) < -1e-3f;
            for (auto other : polys) {
                if (other.data() != poly.data() && Depth(other, p) > 1e-3f) buried = true;
            }
            if (!buried) nodes.push_back(p);
        }
    }
    size_t n = nodes.size();
    std::vector<float> dist(n, std::numeric_limits<float>::infinity());
    std::vector<bool> done(n, false);
    dist[0] = 0;
    for (size_t iter = 0; iter < n; ++iter) {
        size_t u = n;
        for (size_t i = 0; i < n; ++i) {
            if (!done[i] && (u == n || dist[i] < dist[u])) u = i;
        }
        if (u == n || dist[u] == std::numeric_limits<float>::infinity()) break;
        done[u] = true;
        for (size_t v = 0; v < n; ++v) {
            if (done[v] || blocked(nodes[u], nodes[v])) continue;
            dist[v] = std::min(dist[v], dist[u] + (nodes[u] - nodes[v]).magnitude());
        }
    }
    return dist[1];
}

}  // namespace

// Round a square the shortest way is over two grown corners; with the box grown by r into a
// square of half-size h, the length is known in closed form for either side.
TEST(NavMeshPath, ShortestAroundABoxIsTheExactLength) {
    struct Case {
        float radius;
        Vector2 size, start, goal;
    } cases[] = {
        {0.0f, {2, 2}, {-10, 0}, {10, 0}},       {0.4f, {2, 2}, {-10, 0}, {10, 0}},
        {0.4f, {4, 2}, {-10, 0.3f}, {9, -0.5f}}, {1.0f, {6, 6}, {-8, 2}, {8, 3}},
        {0.4f, {2, 8}, {-6, -1}, {6, -2}},
    };
    for (const Case& c : cases) {
        NavMesh mesh;
        mesh.SetGroundRect({0, 0}, {40, 40});
        mesh.AddBox({0, 0}, c.size, 0);
        int layer = mesh.PrepareLayer(c.radius);
        std::vector<Vector2> path;
        ASSERT_EQ(mesh.FindPath(layer, c.start, c.goal, path), NavMeshPathStatus::PathComplete);
        float hx = c.size.x / 2 + c.radius, hy = c.size.y / 2 + c.radius;
        auto side = [&](float y) {
            return (c.start - Vector2(-hx, y)).magnitude() + 2 * hx +
                   (Vector2(hx, y) - c.goal).magnitude();
        };
        float exact = std::min(side(hy), side(-hy));
        EXPECT_NEAR(Length(path), exact, 1e-3f) << "radius " << c.radius;
        EXPECT_EQ(path.front(), c.start);
        EXPECT_EQ(path.back(), c.goal);
        ExpectClear(mesh, layer, path);
    }
}

TEST(NavMeshPath, RandomFieldsMatchTheReferenceAndNeverCutThrough) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1, 1);
    int compared = 0;
    for (int trial = 0; trial < 60; ++trial) {
        NavMesh mesh;
        mesh.SetGroundRect({0, 0}, {30, 30});
        int obstacles = 1 + trial % 6;
        for (int o = 0; o < obstacles; ++o) {
            if (o % 2 == 0) {
                mesh.AddBox({u(rng) * 9, u(rng) * 9},
                            {2 + 3 * std::fabs(u(rng)), 1 + 3 * std::fabs(u(rng))}, u(rng) * 180);
            } else {
                // A random convex outline: points on an ellipse at sorted angles.
                std::vector<float> angles;
                for (int k = 0; k < 5; ++k)
                    angles.push_back((u(rng) + 1) * 3.14159f);
                std::sort(angles.begin(), angles.end());
                Vector2 c(u(rng) * 9, u(rng) * 9);
                float rx = 1 + 2 * std::fabs(u(rng)), ry = 1 + 2 * std::fabs(u(rng));
                std::vector<Vector2> pts;
                for (float a : angles)
                    pts.push_back(c + Vector2(std::cos(a) * rx, std::sin(a) * ry));
                try {
                    mesh.AddObstacle(pts);
                } catch (const std::invalid_argument&) {
                    // Nearly collinear draws make no outline; the field has one obstacle fewer.
                }
            }
        }
        float radius = 0.2f + 0.4f * std::fabs(u(rng));
        int layer = mesh.PrepareLayer(radius);
        Vector2 s(-13, u(rng) * 12), g(13, u(rng) * 12);
        if (!mesh.IsFree(layer, s) || !mesh.IsFree(layer, g)) continue;
        std::vector<Vector2> path;
        NavMeshPathStatus status = mesh.FindPath(layer, s, g, path);
        ExpectClear(mesh, layer, path);
        float ref = ReferenceLength(mesh, layer, s, g);
        if (status == NavMeshPathStatus::PathComplete) {
            ASSERT_TRUE(std::isfinite(ref))
                << "trial " << trial << " found a path the reference cannot";
            EXPECT_NEAR(Length(path), ref, 2e-3f * ref) << "trial " << trial;
            ++compared;
        } else {
            EXPECT_FALSE(std::isfinite(ref)) << "trial " << trial << " missed a path";
        }
    }
    EXPECT_GT(compared, 30);
}

// Crowded fields: many corners on the open list at once, keys close together and a query that
// reuses its scratch, where an open list that hands out entries out of order, or a scratch
// that keeps something from the query before, gives a longer way than the reference.
TEST(NavMeshPath, CrowdedFieldsMatchTheReferenceQueryAfterQuery) {
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> u(-1, 1);
    engine::NavPathScratch scratch;
    int compared = 0;
    for (int field = 0; field < 5; ++field) {
        NavMesh mesh;
        mesh.SetGroundRect({0, 0}, {30, 30});
        for (int o = 0; o < 24; ++o)
            mesh.AddBox({u(rng) * 12, u(rng) * 12},
                        {1 + 2 * std::fabs(u(rng)), 1 + 2 * std::fabs(u(rng))}, u(rng) * 90);
        int layer = mesh.PrepareLayer(0.4f);
        for (int query = 0; query < 4; ++query) {
            Vector2 s(u(rng) * 14, u(rng) * 14);
            Vector2 g = s * -1.0f;
            if (!mesh.IsFree(layer, s) || !mesh.IsFree(layer, g)) continue;
            std::vector<Vector2> path;
            ASSERT_EQ(mesh.FindPath(layer, s, g, path, scratch), NavMeshPathStatus::PathComplete);
            ExpectClear(mesh, layer, path);
            float ref = ReferenceLength(mesh, layer, s, g);
            EXPECT_NEAR(Length(path), ref, 2e-3f * ref) << "field " << field << " query " << query;
            ++compared;
        }
    }
    EXPECT_GE(compared, 10);
}

TEST(NavMeshPath, BuriedOrOffGroundGoalsGoToTheNearestFreePoint) {
    NavMesh mesh;
    mesh.SetGroundRect({0, 0}, {20, 20});
    mesh.AddBox({0, 0}, {4, 4}, 0);
    int layer = mesh.PrepareLayer(0.5f);
    struct Case {
        Vector2 goal, expected;
    } cases[] = {
        {{0, 1.9f}, {0, 2.5f}},    // inside the building, near its north wall
        {{-1.8f, 0}, {-2.5f, 0}},  // near its west wall
        {{30, 3}, {9.5f, 3}},      // off the ground to the east
        {{-30, -30}, {-9.5f, -9.5f}},
    };
    for (const Case& c : cases) {
        std::vector<Vector2> path;
        EXPECT_EQ(mesh.FindPath(layer, {-8, 8}, c.goal, path), NavMeshPathStatus::PathPartial);
        ASSERT_FALSE(path.empty());
        EXPECT_NEAR(path.back().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(path.back().y, c.expected.y, 1e-3f);
        ExpectClear(mesh, layer, path);
    }
    // A start inside the building walks out first, by the shortest way.
    std::vector<Vector2> path;
    mesh.FindPath(layer, {1.9f, 0.2f}, {8, 0}, path);
    EXPECT_NEAR(path.front().x, 2.5f, 1e-3f);
    ExpectClear(mesh, layer, path);
}

TEST(NavMeshPath, CutOffGoalGivesAPartialPathToTheNearestReachablePlace) {
    NavMesh mesh;
    mesh.SetGroundRect({0, 0}, {20, 20});
    // A wall from edge to edge splits the ground in two; a pillar stands in front of it.
    mesh.AddBox({0, 0}, {1, 24}, 0);
    mesh.AddBox({-4, 3}, {2, 2}, 0);
    int layer = mesh.PrepareLayer(0.5f);
    std::vector<Vector2> path;
    EXPECT_EQ(mesh.FindPath(layer, {-8, 3}, {6, 3}, path), NavMeshPathStatus::PathPartial);
    ASSERT_GE(path.size(), 2u);
    // The reachable place nearest to the goal is on the near face of the wall, level with it.
    EXPECT_NEAR(path.back().x, -1.0f, 1e-3f);
    EXPECT_NEAR(path.back().y, 3.0f, 1e-3f);
    ExpectClear(mesh, layer, path);

    // No ground left for a wide agent: nothing to plan on.
    NavMesh narrow;
    narrow.SetGroundRect({0, 0}, {2, 2});
    int wide = narrow.PrepareLayer(1.5f);
    EXPECT_FALSE(narrow.LayerUsable(wide));
    EXPECT_EQ(narrow.FindPath(wide, {0, 0}, {0.5f, 0}, path), NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.empty());
}

// Obstacles added after a layer was built leave it stale until the next PrepareLayer, which
// rebuilds it under the same index, with the same paths as a mesh built afresh.
TEST(NavMeshPath, ChangedObstaclesRebuildTheLayerInPlace) {
    NavMesh mesh;
    mesh.SetGroundRect({0, 0}, {40, 40});
    int layer = mesh.PrepareLayer(0.5f);
    std::vector<Vector2> path;
    mesh.FindPath(layer, {-10, 0}, {10, 0}, path);
    EXPECT_EQ(path.size(), 2u);
    const Vector2 boxes[][2] = {{{0, 0}, {4, 8}}, {{6, 3}, {2, 6}}, {{-5, -2}, {3, 3}}};
    for (const auto& b : boxes) {
        mesh.AddBox(b[0], b[1], 15);
        ASSERT_EQ(mesh.PrepareLayer(0.5f), layer);
        NavMesh fresh;
        fresh.SetGroundRect({0, 0}, {40, 40});
        for (int o = 0; o < mesh.obstacleCount(); ++o)
            fresh.AddObstacle(mesh.Obstacle(o));
        int freshLayer = fresh.PrepareLayer(0.5f);
        EXPECT_EQ(mesh.LinkCount(layer), fresh.LinkCount(freshLayer));
        std::vector<Vector2> expected;
        mesh.FindPath(layer, {-10, 0}, {10, 0}, path);
        fresh.FindPath(freshLayer, {-10, 0}, {10, 0}, expected);
        ASSERT_EQ(path.size(), expected.size());
        for (size_t i = 0; i < path.size(); ++i)
            EXPECT_EQ(path[i], expected[i]) << "corner " << i;
        ExpectClear(mesh, layer, path);
    }
    // Cleared and built again: the old layers are gone, the new one answers for what is there.
    mesh.Clear();
    EXPECT_EQ(mesh.layerCount(), 0);
    mesh.SetGroundRect({0, 0}, {40, 40});
    layer = mesh.PrepareLayer(0.5f);
    EXPECT_EQ(mesh.GrownObstacleCount(layer), 0);
    mesh.FindPath(layer, {-10, 0}, {10, 0}, path);
    EXPECT_EQ(path.size(), 2u);
}

// Obstacles that come, go and move a few at a time are applied to the built layer in place; the
// graph must be the one a build from nothing gives, corner for corner and link for link, and so
// must the paths. Dense enough that new boxes bury corners of others and removed ones free them.
TEST(NavMeshPath, ChangesAppliedInPlaceGiveTheGraphAFullBuildGives) {
    using Link = std::pair<Vector2, Vector2>;
    auto sorted = [](std::vector<Link> links) {
        auto less = [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
        for (Link& k : links)
            if (less(k.second, k.first)) std::swap(k.first, k.second);
        std::sort(links.begin(), links.end(), [&](const Link& a, const Link& b) {
            if (!(a.first == b.first)) return less(a.first, b.first);
            return less(a.second, b.second);
        });
        return links;
    };
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1, 1);
    struct Box {
        Vector2 at, size;
        float yaw;
    };
    auto randomBox = [&] {
        return Box{{u(rng) * 17, u(rng) * 17},
                   {1 + 2 * std::fabs(u(rng)), 1 + 2 * std::fabs(u(rng))},
                   u(rng) * 90};
    };
    std::vector<Box> boxes;
    for (int i = 0; i < 40; ++i)
        boxes.push_back(randomBox());
    NavMesh mesh;
    int local = 0;
    for (int step = 0; step < 60; ++step) {
        // One to three changes a step: a box goes, comes, or moves (the same box, elsewhere).
        int changes = 1 + step % 3;
        for (int c = 0; c < changes && step > 0; ++c) {
            size_t at = rng() % boxes.size();
            switch ((step + c) % 3) {
                case 0:
                    boxes.erase(boxes.begin() + static_cast<long>(at));
                    break;
                case 1:
                    boxes.push_back(randomBox());
                    break;
                default:
                    boxes[at].at = {u(rng) * 17, u(rng) * 17};
                    break;
            }
        }
        // The surface's way: clear, then the ground and every obstacle as it stands, in an
        // order that changes too.
        std::shuffle(boxes.begin(), boxes.end(), rng);
        mesh.Clear();
        mesh.SetGroundRect({0, 0}, {40, 40});
        for (const Box& b : boxes)
            mesh.AddBox(b.at, b.size, b.yaw);
        int layer = mesh.PrepareLayer(0.4f);
        local += mesh.LastBuildWasLocal(layer);
        NavMesh fresh;
        fresh.SetGroundRect({0, 0}, {40, 40});
        for (const Box& b : boxes)
            fresh.AddBox(b.at, b.size, b.yaw);
        int freshLayer = fresh.PrepareLayer(0.4f);
        ASSERT_FALSE(fresh.LastBuildWasLocal(freshLayer));
        std::vector<Link> got, want;
        mesh.GetLinks(layer, got);
        fresh.GetLinks(freshLayer, want);
        ASSERT_EQ(mesh.LinkCount(layer), fresh.LinkCount(freshLayer)) << "step " << step;
        ASSERT_TRUE(sorted(got) == sorted(want)) << "step " << step;
        for (int k = 0; k < 4; ++k) {
            Vector2 s(u(rng) * 19, u(rng) * 19), g(u(rng) * 19, u(rng) * 19);
            std::vector<Vector2> path, expected;
            NavMeshPathStatus a = mesh.FindPath(layer, s, g, path);
            NavMeshPathStatus b = fresh.FindPath(freshLayer, s, g, expected);
            ASSERT_EQ(a, b) << "step " << step;
            EXPECT_NEAR(Length(path), Length(expected), 1e-4f) << "step " << step;
        }
    }
    EXPECT_GT(local, 50);
}

TEST(NavMeshPath, BadOutlinesAreRefusedAndChangeNothing) {
    NavMesh mesh;
    mesh.SetGroundRect({0, 0}, {10, 10});
    std::vector<std::vector<Vector2>> bad = {
        {{0, 0}, {1, 0}},                                  // two corners
        {{0, 0}, {1, 0}, {2, 0}},                          // no area
        {{0, 0}, {4, 0}, {1, 1}, {0, 4}},                  // a dent
        {{0, 0}, {1, 0}, {std::nanf(""), 1}},              // not a number
        {{0, 0}, {2, 0}, {0, 2}, {2, 2}},                  // crosses itself
        {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}, {2, 2}},  // goes round twice
    };
    for (const auto& outline : bad) {
        EXPECT_THROW(mesh.AddObstacle(outline), std::invalid_argument);
        EXPECT_THROW(mesh.SetGround(outline), std::invalid_argument);
    }
    EXPECT_EQ(mesh.obstacleCount(), 0);
    EXPECT_EQ(mesh.Ground().size(), 4u);
    EXPECT_THROW(mesh.PrepareLayer(-1), std::invalid_argument);
    // Either winding and a closing repeat of the first corner are fine.
    EXPECT_NO_THROW(mesh.AddObstacle(std::vector<Vector2>{{0, 0}, {0, 2}, {2, 2}, {2, 0}, {0, 0}}));
    EXPECT_EQ(mesh.Obstacle(0).size(), 4u);
}
