// Both broad phases against a plain list: after random inserts, moves and removals, a box or
// segment query reports every stored box it touches (the fattened tree may report more, never
// fewer), and the collision world on top answers exactly like testing every shape in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "engine/physics/AabbTree.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/physics/LayeredGrid.h"
#include "engine/physics/UniformGrid.h"

using namespace engine;

namespace {

// Drives the broad phases and the collision world with seeded random operations while plain
// vectors go through the same changes, then compares the answers query by query. In the check
// functions an id or handle is the index of its entry in those vectors, and a removed entry stays
// in place, marked as not live, so an index keeps its meaning for a whole run. Rng supplies the
// draws from a fixed seed, so a failing run can be repeated; adding or reordering a draw changes
// everything drawn after it.
struct Rng {
    std::mt19937 gen;
    explicit Rng(unsigned seed) : gen(seed) {}
    float Range(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(gen); }
    // The distribution includes both ends, hence n - 1: Int(4) yields 0 to 3. n must be at least
    // 1.
    int Int(int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen); }
    // Braces fix the order of the three draws as x, y, z, which ordinary call arguments would not.
    // Heights start at 0, so points lie on or above the ground plane.
    Vector3 Point(float xz, float y) { return {Range(-xz, xz), Range(0, y), Range(-xz, xz)}; }
    // Draws points in a cube until one falls inside the unit ball, because normalizing cube points
    // directly would favour the corners. Squared lengths up to 0.01 are refused as well, so a
    // vector shorter than 0.1 is not normalized.
    Vector3 Direction() {
        for (;;) {
            Vector3 v{Range(-1, 1), Range(-1, 1), Range(-1, 1)};
            if (v.sqrMagnitude() > 0.01f && v.sqrMagnitude() <= 1) return v.normalized();
        }
    }
};

// The same s serves x and z, so footprints are square. The extents count from the centre outwards:
// an s of 20 makes a box 40 wide.
Aabb RandomBox(Rng& rng) {
    Vector3 c = rng.Point(60, 4);
    // Mostly small, a few huge ones like a ground plate or a building.
    float s = rng.Int(40) == 0 ? rng.Range(20, 80) : rng.Range(0.2f, 2);
    return Aabb::Around(c, {s, rng.Range(0.2f, 2), s});
}

// Of ten equally likely values of op, four insert, five move and one removes. The three vectors
// grow together and never shrink, and the proxy that Insert returned is what Move and Remove need
// later.
template <class Broad>
void CheckAgainstList(Broad& broad, unsigned seed) {
    Rng rng(seed);
    std::vector<Aabb> boxes;
    std::vector<int> proxy;
    std::vector<bool> live;
    for (int step = 0; step < 3000; ++step) {
        int op = rng.Int(10);
        // With nothing inserted yet there is no box to pick, and Int(0) would be an empty range,
        // so the first step has to insert.
        if (op < 4 || boxes.empty()) {
            boxes.push_back(RandomBox(rng));
            // The id is the box's own index, so the push must come first: after the fifth push the
            // size is 5 and the id 4.
            proxy.push_back(broad.Insert(boxes.back(), static_cast<int>(boxes.size()) - 1));
            live.push_back(true);
        } else {
            int i = rng.Int(static_cast<int>(boxes.size()));
            // This ends the whole step, so a step that picks a removed box also skips any query
            // due on it.
            if (!live[i]) continue;
            if (op < 9) {
                // A sideways shift of both corners, which keeps the size and height of the box.
                Vector3 d{rng.Range(-1, 1), 0, rng.Range(-1, 1)};
                boxes[i] = {boxes[i].min + d, boxes[i].max + d};
                broad.Move(proxy[i], boxes[i]);
            } else {
                broad.Remove(proxy[i]);
                live[i] = false;
            }
        }
        // Queries fall on steps 0, 50, 100 and so on, at most 60 rounds in 3000 steps, each after
        // a batch of changes.
        if (step % 50 != 0) continue;
        Aabb q = Aabb::Around(rng.Point(60, 4), {rng.Range(0.5f, 15), 3, rng.Range(0.5f, 15)});
        std::set<int> got;
        broad.Query(q, ~0u,
                    [&](int id) { EXPECT_TRUE(got.insert(id).second) << "reported twice"; });
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
            if (live[i] && boxes[i].Overlaps(q)) {
                EXPECT_TRUE(got.count(i)) << "box query missed";
            }
            // A live box that was reported without touching q passes, as a fattened tree may do
            // that. A removed one is an error wherever it lay.
            if (!live[i]) {
                EXPECT_FALSE(got.count(i)) << "a removed box came back";
            }
        }
        Vector3 o = rng.Point(70, 6), dir = rng.Direction();
        // One segment in four has no end, so the query must also cope with an infinite length.
        float len = rng.Int(4) == 0 ? INFINITY : rng.Range(0.5f, 40);
        // HitBySegment takes the reciprocal of the direction. A zero component turns into an
        // infinity here.
        Vector3 inv{1 / dir.x, 1 / dir.y, 1 / dir.z};
        got.clear();
        // Handing back the full len after each report keeps the whole segment in play, since the
        // check wants every box along it and not just the nearest.
        broad.QuerySegment(o, dir, len, ~0u, [&](int id) {
            EXPECT_TRUE(got.insert(id).second) << "reported twice";
            return len;
        });
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
            if (live[i] && boxes[i].HitBySegment(o, inv, len)) {
                EXPECT_TRUE(got.count(i)) << "segment query missed box " << i;
            }
    }
}

}  // namespace

TEST(BroadPhaseTest, TreeFindsEveryTouchedBox) {
    AabbTree tree;
    CheckAgainstList(tree, 5);
    // Around 1200 of the 3000 steps insert a box. A tree that degenerated towards a chain would be
    // far deeper than 40 with that many leaves.
    EXPECT_LT(tree.Height(), 40) << "the tree stays balanced";
}

TEST(BroadPhaseTest, GridFindsEveryTouchedBox) {
    UniformGrid grid;
    CheckAgainstList(grid, 6);
    // Fine columns, so boxes span many, and four buckets, so columns share them all the time.
    UniformGrid crowded(1.0f, 2);
    CheckAgainstList(crowded, 7);
    // Every box here is on every layer: all of them share the layered grid's mixed plane.
    LayeredGrid layered(1.0f, 2);
    CheckAgainstList(layered, 8);
}

// Works one level higher than the box checks: the world must return exact hits in exact order, so
// the expected answer comes from running the shape tests on every entry. Shapes are added once and
// not removed, which keeps each handle valid as an index.
template <class Broad>
void CheckWorldAgainstEveryShape(unsigned seed) {
    Rng rng(seed);
    CollisionWorldOf<Broad> world;
    std::vector<Shape> shapes;
    std::vector<int> layers;
    for (int i = 0; i < 600; ++i) {
        Vector3 c = rng.Point(40, 3);
        Shape s;
        switch (rng.Int(3)) {
            case 0:
                s = Shape::MakeSphere(c, rng.Range(0.2f, 1.5f));
                break;
            case 1:
                // The direction has unit length, so the two end points lie 2 apart.
                s = Shape::MakeCapsule(c, c + rng.Direction() * 2, rng.Range(0.2f, 1));
                break;
            default: {
                // The cross product of x with a second random direction is perpendicular to x but
                // shorter than 1, so it is normalized. The third axis needs no such step, being
                // the product of two perpendicular unit vectors.
                Vector3 x = rng.Direction(), y = Vector3::Cross(x, rng.Direction()).normalized();
                Vector3 axes[3] = {x, y, Vector3::Cross(x, y)};
                s = Shape::MakeBox(c, axes, {rng.Range(0.2f, 2), rng.Range(0.2f, 2), 1});
            }
        }
        shapes.push_back(s);
        layers.push_back(rng.Int(4));
        // A new world numbers its shapes 0, 1, 2 in order of addition. Everything below uses the
        // handle as an index, so a mismatch ends the check at once.
        ASSERT_EQ(world.Add(s, layers.back()), i);
    }
    for (int q = 0; q < 200; ++q) {
        // Keep the world changing under the queries: layers switch and shapes move.
        for (int k = 0; k < 5; ++k) {
            int i = rng.Int(static_cast<int>(shapes.size()));
            // One layer switch per query; the same shape is then moved as well, so both kinds of
            // change meet on one handle.
            if (k == 0) {
                layers[i] = rng.Int(4);
                world.SetLayer(i, layers[i]);
            }
            Vector3 d{rng.Range(-2, 2), 0, rng.Range(-2, 2)};
            shapes[i].a += d;
            shapes[i].b += d;
            // The list entry is changed first and then passed on, so both sides hold the same
            // shape before the query.
            world.Update(i, shapes[i]);
        }
        // Every third query asks for all layers, as -1 has every bit set. Otherwise two draws pick
        // the bits: 1 and 3 give 2 | 8 = 10, while drawing 2 twice gives 4, a single layer.
        int mask = q % 3 == 0 ? -1 : (1 << rng.Int(4)) | (1 << rng.Int(4));
        Vector3 o = rng.Point(45, 4), dir = rng.Direction();
        float len = rng.Range(1, 60);
        std::vector<ShapeHit> expect;
        for (int i = 0; i < static_cast<int>(shapes.size()); ++i) {
            ShapeHit h;
            if (!(mask & (1 << layers[i]))) continue;
            if (!shapes[i].Raycast(o, dir, len, h.distance, h.normal)) continue;
            h.handle = i;
            expect.push_back(h);
        }
        // The hits were collected by rising index, and a stable sort keeps that order among equal
        // distances. The world has to break ties the same way, by the lower handle.
        std::stable_sort(expect.begin(), expect.end(), [](const ShapeHit& a, const ShapeHit& b) {
            return a.distance < b.distance;
        });
        // The size of out limits the answer. With ten expected hits, a cap of 3 must return 3, and
        // they must be the three nearest, not the first three found.
        for (int cap : {64, 3, 1}) {
            std::vector<ShapeHit> out(cap);
            int n = world.Raycast(o, dir, len, mask, out);
            ASSERT_EQ(n, std::min<int>(cap, static_cast<int>(expect.size())));
            for (int k = 0; k < n; ++k) {
                EXPECT_EQ(out[k].handle, expect[k].handle) << "query " << q << " hit " << k;
                EXPECT_FLOAT_EQ(out[k].distance, expect[k].distance);
            }
        }
        Vector3 c = rng.Point(45, 4);
        float r = rng.Range(0.5f, 12);
        // Pairs compare by distance first and by index second, so a plain sort gives the same tie
        // rule as the stable sort above.
        std::vector<std::pair<float, int>> near;
        // A shape at exactly r still counts as overlapping.
        for (int i = 0; i < static_cast<int>(shapes.size()); ++i)
            if ((mask & (1 << layers[i])) && shapes[i].Distance(c) <= r)
                near.push_back({shapes[i].Distance(c), i});
        std::sort(near.begin(), near.end());
        for (int cap : {64, 4}) {
            std::vector<ShapeHit> out(cap);
            int n = world.OverlapSphere(c, r, mask, out);
            ASSERT_EQ(n, std::min<int>(cap, static_cast<int>(near.size())));
            for (int k = 0; k < n; ++k)
                EXPECT_EQ(out[k].handle, near[k].second);
        }
    }
}

// The broad phase is named explicitly because the world is built inside the function and nothing
// in the arguments would reveal the type.
TEST(BroadPhaseTest, WorldQueriesMatchTestingEveryShape) {
    CheckWorldAgainstEveryShape<UniformGrid>(9);
    CheckWorldAgainstEveryShape<LayeredGrid>(14);
    CheckWorldAgainstEveryShape<AabbTree>(10);
}

// The sphere around (4, 0, 0) reaches all three boxes: a at distance 0, b (y from 1 to 3) and c (y
// from -3 to -1) both at 1. With room for two results, the tie decides who gets the last place.
TEST(BroadPhaseTest, EqualDistancesKeepTheOrderOfAddition) {
    CollisionWorld world;
    Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    // Three boxes whose near faces share the plane x = 4, added out of spatial order.
    int b = world.Add(Shape::MakeBox({5, 2, 0}, axes, {1, 1, 1}), 0);
    int a = world.Add(Shape::MakeBox({5, 0, 0}, axes, {1, 1, 1}), 0);
    int c = world.Add(Shape::MakeBox({5, -2, 0}, axes, {1, 1, 1}), 0);
    std::vector<ShapeHit> out(2);
    ASSERT_EQ(world.OverlapSphere({4, 0, 0}, 3, -1, out), 2);
    EXPECT_EQ(out[0].handle, a) << "the centre lies on a's face";
    EXPECT_EQ(out[1].handle, b) << "b and c tie; b was added first";
    world.Remove(b);
    ASSERT_EQ(world.OverlapSphere({4, 0, 0}, 3, -1, out), 2);
    // With b gone, c takes the second place, and the handles of a and c stay valid after the
    // removal.
    EXPECT_EQ(out[1].handle, c);
}

namespace {

// Boxes on four layers at very different heights, moved up and down and across, relayered and
// removed: a query that names some layers, or passes above or below a crowd, still reports
// every box it touches on those layers and nothing on the others.
template <class Broad>
void CheckMasksAndHeights(Broad& broad, bool exact, unsigned seed) {
    Rng rng(seed);
    std::vector<Aabb> boxes;
    std::vector<std::uint32_t> bits;
    std::vector<int> proxy;
    std::vector<bool> live;
    // About one box in three starts 5 to 30 higher; the rest stay near the ground as the crowd.
    auto lift = [&] { return rng.Int(3) == 0 ? rng.Range(5, 30) : 0.0f; };
    // Mostly one layer, now and then two; layer 3 is sparse, the others crowded (a grid that
    // keeps a sparse layer apart does so here).
    auto layers = [&] {
        std::uint32_t one = 1u << (rng.Int(10) == 0 ? 3 : rng.Int(3));
        // The second draw may hit the layer already chosen, in which case the box still has one
        // layer.
        return rng.Int(8) == 0 ? one | (1u << rng.Int(4)) : one;
    };
    for (int step = 0; step < 3000; ++step) {
        int op = rng.Int(10);
        if (op < 4 || boxes.empty()) {
            Aabb b = RandomBox(rng);
            float h = lift();
            boxes.push_back({b.min + Vector3(0, h, 0), b.max + Vector3(0, h, 0)});
            bits.push_back(layers());
            proxy.push_back(
                broad.Insert(boxes.back(), static_cast<int>(boxes.size()) - 1, bits.back()));
            live.push_back(true);
        } else {
            int i = rng.Int(static_cast<int>(boxes.size()));
            if (!live[i]) continue;
            // Here op 4 to 6 moves a box, 7 and 8 change its layers, and 9 removes it.
            if (op < 7) {
                // Mostly in place, sometimes to a quite different height.
                Vector3 d{rng.Range(-0.3f, 0.3f), rng.Int(4) == 0 ? rng.Range(-20, 20) : 0.0f,
                          rng.Range(-0.3f, 0.3f)};
                boxes[i] = {boxes[i].min + d, boxes[i].max + d};
                broad.Move(proxy[i], boxes[i]);
            } else if (op < 9) {
                // Layers change while the box stays where it is, so the broad phase hears of it
                // through SetBits alone.
                bits[i] = layers();
                broad.SetBits(proxy[i], bits[i]);
            } else {
                broad.Remove(proxy[i]);
                live[i] = false;
            }
        }
        if (step % 25 != 0) continue;
        // The second draw is made only if the first fails, so all layers and a single layer each
        // come up a quarter of the time; the remaining half names two layers, which may coincide.
        std::uint32_t mask = rng.Int(4) == 0   ? ~0u
                             : rng.Int(3) == 0 ? 1u << rng.Int(4)
                                               : (1u << rng.Int(4)) | (1u << rng.Int(4));
        // Shared by the three queries, each passing its own geometric test as touches. Missing
        // boxes and boxes on unasked layers fail; an extra live box on an asked layer does not.
        auto check = [&](const std::set<int>& got, auto touches, const char* what) {
            for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
                bool want = live[i] && (bits[i] & mask) && touches(boxes[i]);
                if (want) {
                    EXPECT_TRUE(got.count(i)) << what << " missed box " << i << " at step " << step;
                }
                if (got.count(i)) {
                    EXPECT_TRUE(live[i] && (bits[i] & mask)) << what << " reported box " << i;
                }
            }
        };
        std::set<int> got;
        auto collect = [&](int id) { EXPECT_TRUE(got.insert(id).second) << "reported twice"; };

        // A ball's cube, as a blast or a search asks.
        Vector3 c = rng.Point(60, 30);
        float r = rng.Range(0.5f, 16);
        Aabb cube = Aabb::Around(c, {r, r, r});
        broad.Query(cube, mask, collect);
        check(
            got, [&](const Aabb& b) { return b.Overlaps(cube); }, "cube");
        if (exact) {
            // Only callers that pass exact demand that nothing beyond the cube is reported; for
            // the tree such extras are allowed.
            for (int id : got) {
                EXPECT_TRUE(boxes[id].Overlaps(cube)) << "cube reported a box beyond it";
            }
        }

        // collect keeps writing into the same set, so ids left from the cube query would count as
        // reported twice.
        got.clear();
        Aabb q = Aabb::Around(rng.Point(60, 30), {rng.Range(0.5f, 15), 2, rng.Range(0.5f, 15)});
        broad.Query(q, mask, collect);
        check(
            got, [&](const Aabb& b) { return b.Overlaps(q); }, "box");

        // Long, nearly level shots at every height: over the crowd, through it, below it.
        got.clear();
        // Start heights run from -2 to 32, so some shots begin under the ground plane.
        Vector3 o = rng.Point(70, 34) - Vector3(0, 2, 0);
        Vector3 dir = Vector3(rng.Range(-1, 1), rng.Range(-0.15f, 0.15f), rng.Range(-1, 1));
        // A vector this short has no dependable direction to normalize, so a nearly level one
        // along x replaces it.
        if (dir.sqrMagnitude() < 0.01f) dir = Vector3(1, 0.05f, 0);
        // And some plunging shots, from a window down to the ground.
        dir = rng.Int(3) == 0 ? rng.Direction() : dir.normalized();
        float len = rng.Int(4) == 0 ? INFINITY : rng.Range(5, 120);
        Vector3 inv{1 / dir.x, 1 / dir.y, 1 / dir.z};
        // QuerySegment expects a length back from its callback, which collect does not return,
        // hence the wrapper.
        broad.QuerySegment(o, dir, len, mask, [&](int id) {
            collect(id);
            return len;
        });
        check(
            got, [&](const Aabb& b) { return b.HitBySegment(o, inv, len); }, "segment");
    }
}

}  // namespace

// Each structure starts empty with its own seed. The flag is true for the grids and false for the
// tree, whose fattened boxes may be reported without being touched.
TEST(BroadPhaseTest, MasksAndHeightsSkipOnlyWhatCannotBeReported) {
    UniformGrid grid;
    CheckMasksAndHeights(grid, true, 11);
    UniformGrid crowded(1.0f, 2);
    CheckMasksAndHeights(crowded, true, 12);
    LayeredGrid layered;
    CheckMasksAndHeights(layered, true, 15);
    LayeredGrid layeredCrowded(1.0f, 2);
    CheckMasksAndHeights(layeredCrowded, true, 16);
    AabbTree tree;
    CheckMasksAndHeights(tree, false, 13);
}

// The layered grid keeps a sparse layer apart once a query names it alone, and gives that up when
// the layer grows to most of the boxes; before, during and after, a query for the layer finds
// exactly its boxes, and boxes on several layers are found through either.
TEST(BroadPhaseTest, LayeredGridStaysExactAsALayerComesAndOutgrowsItsGrid) {
    Rng rng(17);
    LayeredGrid grid;
    std::vector<Aabb> boxes;
    std::vector<std::uint32_t> bits;
    std::vector<int> proxy;
    std::vector<bool> live;
    auto add = [&](std::uint32_t b) {
        boxes.push_back(RandomBox(rng));
        bits.push_back(b);
        proxy.push_back(grid.Insert(boxes.back(), static_cast<int>(boxes.size()) - 1, b));
        live.push_back(true);
    };
    // Comparing whole sets catches both missed and surplus boxes, a stricter demand than in the
    // checks above. when names the stage in a failure message.
    auto check = [&](std::uint32_t mask, const char* when) {
        for (int q = 0; q < 20; ++q) {
            Aabb cube = Aabb::Around(rng.Point(60, 4), Vector3::one() * rng.Range(1, 16));
            std::set<int> got;
            grid.Query(cube, mask,
                       [&](int id) { EXPECT_TRUE(got.insert(id).second) << when << ": twice"; });
            std::set<int> want;
            for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
                if (live[i] && (bits[i] & mask) && boxes[i].Overlaps(cube)) want.insert(i);
            EXPECT_EQ(got, want) << when;
        }
    };
    // Sixty picks: a quarter remove, a quarter change layers and half move. Picks of removed boxes
    // do nothing.
    auto churn = [&] {
        for (int k = 0; k < 60; ++k) {
            int i = rng.Int(static_cast<int>(boxes.size()));
            if (!live[i]) continue;
            switch (rng.Int(4)) {
                case 0:
                    grid.Remove(proxy[i]);
                    live[i] = false;
                    break;
                case 1:
                    // This replaces all the bits, so a box on 2 | 4 picked in the later churn ends
                    // up on one layer and leaves layer bit 4.
                    bits[i] = rng.Int(2) == 0 ? 1u : 2u;
                    grid.SetBits(proxy[i], bits[i]);
                    break;
                default: {
                    Vector3 d{rng.Range(-3, 3), 0, rng.Range(-3, 3)};
                    boxes[i] = {boxes[i].min + d, boxes[i].max + d};
                    grid.Move(proxy[i], boxes[i]);
                }
            }
        }
    };
    for (int i = 0; i < 300; ++i)
        add(1u);
    for (int i = 0; i < 30; ++i)
        add(2u);
    // This query must come before the churn: it is the first to name the sparse layer alone, so
    // the changes that follow act on a layer already asked for.
    check(2u, "sparse layer, first asked");
    churn();
    check(2u, "sparse layer, after changes");
    // A mask of two layers must still report each box once, wherever the grid keeps it.
    check(1u | 2u, "both layers");
    for (int i = 0; i < 5; ++i)
        add(2u | 4u);
    check(4u, "a layer held only by boxes on two");
    check(2u, "a layer shared with boxes on two");
    // Counted as added, 435 of 735 boxes now carry bit 2, against 30 of 330 at the first query, so
    // the once sparse layer holds the majority.
    for (int i = 0; i < 400; ++i)
        add(2u);
    churn();
    check(2u, "the layer grown to most boxes");
    check(1u, "the other layer");
}
