#pragma once
// A level's walkable ground and its obstacles on a flat plane, and the shortest paths across it.
// Everything here is in the plane of the surface that owns it: x is x, y is the surface's z.
// Agents of one radius share one grown copy of the obstacles (a layer); paths bend only at the
// corners of those grown obstacles, so the graph between them is built once per layer and a query
// only links its two end points into it.
//
// Why a visibility graph of tangent corners, and how it is kept fast as obstacles multiply
// (release build, random boxes on a 100 x 100 ground, figures in bench/README.md):
// - Every polygon of a layer is listed in the cells of a uniform grid its box overlaps (about two
//   polygons a cell). Point tests read one cell; segment tests walk the cells the segment
//   crosses and stop at the first polygon that blocks it. Scanning every polygon made each of
//   these linear in the obstacle count, and agents ask them every step.
// - Corners keep their two outline directions as unit vectors, so the tangent test of a pair is
//   four cross products and one square root; only pairs tangent at both ends get a segment test.
//   This is the build's whole cost: it stays quadratic in corners, but with a cheap constant.
// - A query does not link start and goal to every corner up front. It pushes the corners tangent
//   from the start at their straight-line cost and checks the line of sight only when one comes
//   off the heap; the goal is linked the same way from each settled corner. The heap order makes
//   the first verified arrival at the goal the shortest, so a query tests sight for the few
//   corners it settles, not for all of them.
// - A query follows a link out of a corner only when the way bends round the corner's own
//   polygon there (a taut bend): a shortest way never turns away from the polygon it bends at,
//   since it could then cut the bend short. That drops about half the links a settled corner
//   would push (path at 200 obstacles 34.9 -> 23.7 µs, the same lengths on 8 000 paths).
// - A segment test may take a hint, the polygon that blocked the last segment from the same
//   point; segments asked in a row from one corner (the build) or from the start or goal (a
//   query) are mostly blocked by the same polygon, found at once. The build asks a corner's
//   pairs in order of direction (64 sectors, a counting sort), so one polygon shadowing a run
//   of them is met in a row: build at 200 obstacles 6.6 ms -> 5.4 (hint) -> 4.7 ms (sectors,
//   with the blocked pairs filed as below).
// - What a query costs after that is mostly branches the processor cannot predict: whether a
//   corner is tangent, a link taut, a box in the way is as good as a coin toss. So (path at 200
//   obstacles, µs): the open list is a radix heap instead of a binary one (no compares to
//   mispredict; 21.4 -> 13.3, NavPathScratch); the start's tangent corners are marked in a loop
//   the compiler vectorises and gathered without a branch per corner (-> 11.8); a settled
//   corner's links are gathered the same way before any is pushed, with each link's direction
//   kept in it for the taut test (-> 10.0); a segment test turns away polygons whose box its
//   line passes by, boxes tested with one branch for all sides (-> 9.0, and the build 4.8 ->
//   4.1 ms).
// - Tried and left out: pushing the start's corners a ring at a time from an ellipse round the
//   straight line (fewer corners sorted, but walking the grid's cells per ring cost as much:
//   path at 200 obstacles 21.8 -> 24.6 µs); a first search bounded to 1.1 times the straight
//   line with a full one when it fails (3 % of queries): it halves the pushes, but pushes were
//   not the cost and the bound's test is one more unpredictable branch (13.3 -> 15.8 µs); a
//   Cyrus-Beck clip without its early exits; the target corner's point kept in each link.
// - A constrained triangulation with funnel paths (what Recast and Detour do) would make queries
//   independent of the corner count, but grown obstacles overlap freely here and need a polygon
//   union first; at the obstacle counts a level has (tens), the graph answers faster.
// A change of obstacles is applied to a built layer in place when the ground stayed and only a
// few obstacles came, went or moved (a fence breaking, a door opening), instead of rebuilding:
// - Obstacles keep their slots in the layer across rebuilds, matched by a key of their outline;
//   corners are the grown outline points (one slot each, live while free), so a change touches
//   only the slots it names and the links of their corners.
// - Every pair of corners that is tangent at both ends but blocked is kept under the polygon
//   that blocked it. A polygon that goes re-tests only its own pairs; one that comes cuts the
//   links it crosses and files them under itself; corners it buries or frees lose or gain their
//   links. The rest of the graph is not looked at, so a change costs the size of the change, not
//   a rebuild: one fence coming or going at 200 obstacles took 6.3 ms rebuilt, 40 to 70 µs
//   in place (the layer's share of the surface's rebuild, bench/README.md).
// - The blocked pairs of corners that died are dropped lazily (a generation per corner slot):
//   a row that fills up is swept before it grows, so a door opening and closing for ever
//   fills the room it had.
// The result is the graph a full build gives (a test compares the two over random changes); the
// storage is reused, so a level whose obstacles change allocates nothing once warm.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Vector2.h"

namespace engine {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

class NavMesh;

// A key of an outline: equal outlines give equal keys (FNV-1a over the coordinates' bits). The
// mesh keys its obstacles with it and the surface its collected boxes, to see what changed.
std::uint64_t OutlineKey(const std::vector<Vector2>& pts);

// What one path query works in: costs and the open list, sized to the layer on first use and
// reused, so that a warm query allocates nothing. Whoever plans paths owns one.
class NavPathScratch {
private:
    friend class NavMesh;
    struct Entry {
        float key;   // cost so far plus the straight distance left
        float cost;  // cost so far, along edges still to be checked for the start's and goal's
        int node;    // a corner, or the goal (the corner count)
        int from;    // the settled corner it is reached from; -1 for the start
    };
    void Prepare(int corners, int links);
    // The open list, a radix heap: A* with a consistent estimate never pushes a key below the
    // last one taken, so entries go in a bucket by the highest bit their key differs from it in
    // (keys are positive floats, ordered as their bits), and only the lowest bucket is ever
    // searched and spread out. A push is a link into a list; a binary heap's compares, half of
    // them mispredicted, cost the query more than everything else.
    void Push(const Entry& e);
    bool Empty() const { return used_ == 0; }
    Entry Pop();

    std::vector<float> cost_, best_;
    std::vector<int> parent_;
    std::vector<std::uint32_t> closed_;  // equal to stamp_: settled this query
    std::vector<unsigned char> mask_;    // whether each corner is tangent from the start
    std::vector<int> follow_;  // the start's tangent corners, then the links a corner follows
    struct Item {
        Entry e;
        std::uint32_t bits;  // of e.key
        int next;
    };
    std::vector<Item> items_;  // every entry pushed this query
    int head_[33];             // bucket b: keys whose highest bit apart from last_ is b - 1
    std::uint64_t nonEmpty_ = 0;
    std::uint32_t last_ = 0;
    int used_ = 0;  // entries waiting
    std::uint32_t stamp_ = 0;
};

class NavMesh {
public:
    // Distances below this count as touching: a path may run along a grown obstacle's edge.
    static constexpr float kTolerance = 1e-3f;

    // Removes ground, obstacles and every built layer (their storage is kept for the next build).
    void Clear();
    // The walkable ground: a convex outline in either winding. Throws std::invalid_argument on an
    // outline that is not convex, has fewer than three corners, no area or non-finite points.
    void SetGround(std::span<const Vector2> outline);
    void SetGroundRect(Vector2 center, Vector2 size);
    // An obstacle: a convex outline (same checks as the ground). Returns its index.
    int AddObstacle(std::span<const Vector2> outline);
    // A box of the given size around center, turned by yawDegrees (clockwise seen from above, as a
    // turn about the up axis turns the surface's z towards its x).
    int AddBox(Vector2 center, Vector2 size, float yawDegrees);

    bool hasGround() const { return !ground_.empty(); }
    int obstacleCount() const { return static_cast<int>(obstacleStart_.size()); }
    // The outline of obstacle i as it was given, counter-clockwise.
    std::span<const Vector2> Obstacle(int i) const;
    std::span<const Vector2> Ground() const { return ground_; }

    // Grows the obstacles and shrinks the ground by radius, and links the grown corners. A layer
    // for the same radius is built once; later calls return it. A change of ground or obstacles
    // leaves the layers stale until their next PrepareLayer, which rebuilds them under the same
    // index. Returns the layer's index.
    int PrepareLayer(float radius);
    int layerCount() const { return layerCount_; }
    float LayerRadius(int layer) const { return layers_[layer].radius; }
    // False when the ground shrunk by the radius leaves nothing to stand on.
    bool LayerUsable(int layer) const { return layers_[layer].ground.size() >= 3; }
    std::span<const Vector2> GrownGround(int layer) const { return layers_[layer].ground; }
    int GrownObstacleCount(int layer) const {
        return static_cast<int>(layers_[layer].slotOf.size());
    }
    std::span<const Vector2> GrownObstacle(int layer, int i) const;
    // Links between corners in the layer's graph, for benchmarks and tests.
    int LinkCount(int layer) const { return layers_[layer].linkCount; }
    // Every link as its two corner points, each pair once, for tests.
    void GetLinks(int layer, std::vector<std::pair<Vector2, Vector2>>& out) const;
    // Whether the layer's last build was a change applied in place, for tests and benchmarks.
    bool LastBuildWasLocal(int layer) const { return layers_[layer].local; }

    // The shortest path from start to goal for agents of the layer's radius, written into corners
    // (start first, goal last). A start or goal inside an obstacle or off the ground is moved to
    // the nearest free point first. A goal that cannot be reached gives a path to the reachable
    // point nearest to it, with PathPartial; PathInvalid when the layer has no ground.
    NavMeshPathStatus FindPath(int layer, Vector2 start, Vector2 goal,
                               std::vector<Vector2>& corners, NavPathScratch& scratch) const;
    // The same with scratch of its own, allocated per call: for tools and tests.
    NavMeshPathStatus FindPath(int layer, Vector2 start, Vector2 goal,
                               std::vector<Vector2>& corners) const {
        NavPathScratch scratch;
        return FindPath(layer, start, goal, corners, scratch);
    }

    // Whether p is on the ground and outside every grown obstacle (touching counts as free).
    bool IsFree(int layer, Vector2 p) const;
    // Whether the straight walk from a to b stays free (a and b themselves are not checked). A
    // hint, kept by the caller between calls (start it at -1), names the polygon that blocked
    // the caller's last walk, tried first: an agent asking every step whether its next corner
    // but one is in sight is mostly told no by the same polygon.
    bool SegmentFree(int layer, Vector2 a, Vector2 b, int* hint = nullptr) const;
    // How far along a → b one can walk before entering an obstacle or leaving the ground, as a
    // fraction in [0, 1]. a is taken to be free.
    float SegmentClip(int layer, Vector2 a, Vector2 b) const;
    // The free point nearest to p (p itself when free). Without ground, p.
    Vector2 ClosestFreePoint(int layer, Vector2 p) const;
    // A cheap push out of whatever p went into, for positions that moved a little from a free
    // place; falls back on ClosestFreePoint when that is not enough.
    Vector2 PushOut(int layer, Vector2 p) const;

    // The bounds of the ground, for sizing neighbour grids.
    Vector2 groundMin() const { return groundMin_; }
    Vector2 groundMax() const { return groundMax_; }

private:
    struct Poly {
        int start = 0, count = 0;
        int room = 0;  // points reserved at start (a reused slot may hold fewer)
        bool alive = false;
        std::uint64_t key = 0;  // of the outline it was grown from
        Vector2 min, max;
    };
    struct Link {
        int to;
        float len;
        Vector2 dir;  // unit, towards `to`: a query tells a taut bend without looking it up
    };
    // Corners i and j tangent at both ends but blocked, with their slots' generations then.
    struct Blocked {
        int i, j;
        std::uint32_t gi, gj;
    };
    // The cells of a uniform grid over the ground, each listing the polygons whose box overlaps
    // it, as compressed rows: cell c holds cellPolys[cellStart[c] .. cellStart[c + 1]].
    struct PolyGrid {
        Vector2 origin;
        float cell = 1, inv = 1;
        int w = 1, h = 1;
        std::vector<int> cellStart, cellPolys;
    };
    struct Layer {
        float radius = 0;
        bool stale = false;
        bool built = false, local = false;
        std::vector<Vector2> builtGround;  // the ground it was built on, as given
        std::vector<Vector2> ground;       // shrunk, counter-clockwise
        std::vector<Vector2> groundNormals;
        std::vector<float> groundOffsets;
        std::vector<Vector2> points;   // grown obstacles, counter-clockwise, back to back
        std::vector<Vector2> normals;  // outward edge normals: edge k runs points[k] → next
        std::vector<float> offsets;    // normals[k] · points[k]
        std::vector<Poly> polys;       // slots; dead ones keep their room for reuse
        std::vector<int> slotOf;       // obstacle index -> slot
        PolyGrid grid;
        // Corners a path may bend at: one slot per point, live while the point is free, with the
        // unit directions to its neighbours on the outline.
        std::vector<Vector2> toPrev, toNext;
        std::vector<int> vertPoly;
        std::vector<unsigned char> live;
        std::vector<std::uint32_t> gen;
        // Visibility between live corners, both ways.
        std::vector<std::vector<Link>> adj;
        int linkCount = 0;
        // Blocked tangent pairs by the slot of the polygon that blocks them.
        std::vector<std::vector<Blocked>> blockedBy;
        std::size_t blockedCount = 0, blockedAfterSweep = 0;
        std::vector<std::pair<float, int>> order, sorted;  // LinkCorner's scratch
        std::vector<unsigned char> mask;
    };

    void MarkLayersStale();
    void BuildLayer(Layer& l);
    bool UpdateLayer(Layer& l);
    void ShrinkGround(Layer& l) const;
    // Grows obstacle o into slot (appending one when slot is past the end).
    void GrowInto(Layer& l, int o, int slot);
    void IndexPolygons(Layer& l);
    void LinkCorners(Layer& l);
    // Links corner k with every live corner from `from` on.
    static void LinkCorner(Layer& l, int k, int from);
    static void AddLink(Layer& l, int i, int j);
    static void FileBlocked(Layer& l, int blocker, int i, int j);
    static void KillCorner(Layer& l, int v);
    static void ReviveCorner(Layer& l, int v);
    static void SweepBlocked(Layer& l);

    // skipA and skipB name polygons the segment is known not to enter (those of the corners it
    // grazes), or -1. A hint names a polygon to try first, and is set to the one that blocks.
    static bool SegmentFreeIn(const Layer& l, Vector2 a, Vector2 b, int skipA = -1, int skipB = -1,
                              int* hint = nullptr);
    static bool ClipToPoly(const Layer& l, const Poly& poly, Vector2 a, Vector2 d, float& t0,
                           float& t1);
    static bool InsidePoly(const Layer& l, const Poly& poly, Vector2 p);
    static bool IsFreeIn(const Layer& l, Vector2 p);
    static bool Tangent(const Layer& l, int v, Vector2 d);
    static int WrapSide(const Layer& l, int v, Vector2 d);
    static bool Taut(int wrap, Vector2 din, Vector2 dout);
    static Vector2 ClosestFreeIn(const Layer& l, Vector2 p);
    NavMeshPathStatus PartialPath(const Layer& l, int layer, Vector2 s, Vector2 g,
                                  NavPathScratch& q, int& last, Vector2& end) const;

    std::vector<Vector2> ground_;
    std::vector<Vector2> obstaclePoints_;
    std::vector<int> obstacleStart_, obstacleCount_;
    std::vector<std::uint64_t> obstacleKey_;
    Vector2 groundMin_, groundMax_;
    // layers_[0 .. layerCount_) are in use; the rest keep their storage for reuse.
    std::vector<Layer> layers_;
    int layerCount_ = 0;
    // Build scratch: an outline being checked, and what an update in place works through.
    std::vector<Vector2> clean_, grown_;
    std::vector<std::pair<std::uint64_t, int>> slotKeys_, obstacleKeys_;
    std::vector<int> removed_, added_, fresh_;
    std::vector<Blocked> retest_;
    std::vector<std::pair<Vector2, Vector2>> changedBoxes_;
};

}  // namespace engine
