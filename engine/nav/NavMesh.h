#pragma once
// A level's walkable ground and its obstacles on a flat plane, and the shortest paths across it.
// Everything here is in the plane of the surface that owns it: x is x, y is the surface's z.
// Agents of one radius share one grown copy of the obstacles (a layer); paths bend only at the
// corners of those grown obstacles, so the graph between them is built once per layer and a query
// only links its two end points into it.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Vector2.h"

namespace engine {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

class NavMesh {
public:
    // Distances below this count as touching: a path may run along a grown obstacle's edge.
    static constexpr float kTolerance = 1e-3f;

    // Removes ground, obstacles and every built layer.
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
    // for the same radius is built once; later calls return it. Layers are dropped by any change
    // of ground or obstacles. Returns the layer's index.
    int PrepareLayer(float radius);
    int layerCount() const { return static_cast<int>(layers_.size()); }
    float LayerRadius(int layer) const { return layers_[layer].radius; }
    // False when the ground shrunk by the radius leaves nothing to stand on.
    bool LayerUsable(int layer) const { return layers_[layer].ground.size() >= 3; }
    std::span<const Vector2> GrownGround(int layer) const { return layers_[layer].ground; }
    int GrownObstacleCount(int layer) const {
        return static_cast<int>(layers_[layer].polys.size());
    }
    std::span<const Vector2> GrownObstacle(int layer, int i) const;

    // The shortest path from start to goal for agents of the layer's radius, written into corners
    // (start first, goal last). A start or goal inside an obstacle or off the ground is moved to
    // the nearest free point first. A goal that cannot be reached gives a path to the reachable
    // point nearest to it, with PathPartial; PathInvalid when the layer has no ground.
    NavMeshPathStatus FindPath(int layer, Vector2 start, Vector2 goal,
                               std::vector<Vector2>& corners) const;

    // Whether p is on the ground and outside every grown obstacle (touching counts as free).
    bool IsFree(int layer, Vector2 p) const;
    // Whether the straight walk from a to b stays free (a and b themselves are not checked).
    bool SegmentFree(int layer, Vector2 a, Vector2 b) const;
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
        Vector2 min, max;
    };
    struct Layer {
        float radius = 0;
        std::vector<Vector2> ground;  // shrunk, counter-clockwise
        std::vector<Vector2> groundNormals;
        std::vector<float> groundOffsets;
        std::vector<Vector2> points;   // grown obstacles, counter-clockwise, back to back
        std::vector<Vector2> normals;  // outward edge normals: edge k runs points[k] → next
        std::vector<float> offsets;    // normals[k] · points[k]
        std::vector<Poly> polys;
        // Corners a path may bend at, with their polygon and neighbours on it.
        std::vector<Vector2> verts;
        std::vector<int> vertPrev, vertNext;  // indices into points
        // Visibility between corners, as compressed rows: corner i sees edgeTo[edgeStart[i] ..].
        std::vector<int> edgeStart, edgeTo;
        std::vector<float> edgeLen;
    };

    void InvalidateLayers();
    bool SegmentFreeIn(const Layer& l, Vector2 a, Vector2 b) const;
    static bool ClipToPoly(const Layer& l, const Poly& poly, Vector2 a, Vector2 d, float& t0,
                           float& t1);
    bool IsFreeIn(const Layer& l, Vector2 p) const;
    bool Tangent(const Layer& l, int v, Vector2 from) const;
    Vector2 ClosestFreeIn(const Layer& l, Vector2 p) const;

    std::vector<Vector2> ground_;
    std::vector<Vector2> obstaclePoints_;
    std::vector<int> obstacleStart_, obstacleCount_;
    Vector2 groundMin_, groundMax_;
    std::vector<Layer> layers_;

    // Query scratch, kept between calls so that a path query allocates nothing once warm.
    mutable std::vector<float> cost_, goalLink_;
    mutable std::vector<int> parent_;
    mutable std::vector<std::pair<float, int>> heap_;
    mutable std::vector<std::uint8_t> closed_;
};

}  // namespace engine
