#pragma once
// The set of solids the queries and triggers run over, independent of objects and components:
// shapes with a layer each, kept in a broad phase, answered with exact shape tests, results
// nearest first into the caller's buffer.
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/physics/AabbTree.h"
#include "engine/physics/LayeredGrid.h"
#include "engine/physics/Shape.h"
#include "engine/physics/UniformGrid.h"

namespace engine {

struct ShapeHit {
    int handle = -1;
    float distance = 0;
    Vector3 point;
    Vector3 normal;
    std::uint32_t serial = 0;  // order of addition: breaks ties between equal distances
};

template <class BroadPhase>
class CollisionWorldOf {
public:
    CollisionWorldOf() = default;
    explicit CollisionWorldOf(BroadPhase broad) : broad_(std::move(broad)) {}

    int Add(const Shape& shape, int layer) {
        int h;
        if (!free_.empty()) {
            h = free_.back();
            free_.pop_back();
        } else {
            h = static_cast<int>(entries_.size());
            entries_.emplace_back();
        }
        Entry& e = entries_[h];
        e.shape = shape;
        e.layerBit = LayerBit(layer);
        e.serial = nextSerial_++;
        e.live = true;
        e.proxy = broad_.Insert(shape.Bounds(), h, e.layerBit);
        ++count_;
        return h;
    }
    void Update(int h, const Shape& shape) {
        Entry& e = entries_[h];
        e.shape = shape;
        broad_.Move(e.proxy, shape.Bounds());
    }
    void SetLayer(int h, int layer) {
        Entry& e = entries_[h];
        std::uint32_t bit = LayerBit(layer);
        if (bit == e.layerBit) return;
        e.layerBit = bit;
        broad_.SetBits(e.proxy, bit);
    }
    void Remove(int h) {
        Entry& e = entries_[h];
        if (!e.live) return;
        broad_.Remove(e.proxy);
        e.live = false;
        free_.push_back(h);
        --count_;
    }
    const Shape& ShapeOf(int h) const { return entries_[h].shape; }
    std::uint32_t SerialOf(int h) const { return entries_[h].serial; }
    int count() const { return count_; }

    // Entries of the segment origin + t * direction, t in [0, maxDistance], into the shapes on
    // the layers of `layerMask`, nearest first; a full buffer keeps the nearest. Returns how many
    // were written.
    int Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                std::span<ShapeHit> out) const {
        // A direction that is already of unit length is used as given, bit for bit.
        float len2 = direction.sqrMagnitude();
        Vector3 dir = len2 > 0.999999f && len2 < 1.000001f ? direction : direction.normalized();
        if (out.empty() || dir == Vector3::zero() || !(maxDistance >= 0.0f)) return 0;
        if (!Finite(origin) || !Finite(dir)) return 0;
        auto mask = static_cast<std::uint32_t>(layerMask);
        int n = 0;
        // The broad phase leaves out the layers the mask does not name.
        broad_.QuerySegment(origin, dir, maxDistance, mask, [&](int h) {
            const Entry& e = entries_[h];
            float reach = n == static_cast<int>(out.size()) ? out[n - 1].distance : maxDistance;
            float distance;
            Vector3 normal;
            if (!e.shape.Raycast(origin, dir, reach, distance, normal)) return reach;
            const int i = MakeRoom(out, n, distance, e.serial);
            if (i >= 0) {
                ShapeHit& hit = out[static_cast<std::size_t>(i)];
                hit.handle = h;
                hit.serial = e.serial;
                hit.distance = distance;
                hit.point = origin + dir * distance;
                hit.normal = normal;
            }
            return n == static_cast<int>(out.size()) ? out[n - 1].distance : maxDistance;
        });
        return n;
    }

    // Shapes on the layers of `layerMask` that touch the sphere, nearest surface first (their
    // distance from the centre, 0 when the centre lies inside); a full buffer keeps the nearest.
    int OverlapSphere(Vector3 centre, float radius, int layerMask, std::span<ShapeHit> out) const {
        if (out.empty() || !(radius >= 0.0f) || !Finite(centre)) return 0;
        auto mask = static_cast<std::uint32_t>(layerMask);
        int n = 0;
        broad_.Query(Aabb::Around(centre, {radius, radius, radius}), mask, [&](int h) {
            const Entry& e = entries_[h];
            float d = e.shape.Distance(centre);
            if (d > radius) return;
            const int i = MakeRoom(out, n, d, e.serial);
            if (i < 0) return;
            ShapeHit& hit = out[static_cast<std::size_t>(i)];
            hit.handle = h;
            hit.serial = e.serial;
            hit.distance = d;
            hit.point = centre;
            hit.normal = Vector3::zero();
        });
        return n;
    }

    // Calls f(other) for every other shape that shares a point with shape h and that
    // wanted(other) lets through; wanted runs before the exact test, so it can spare it.
    // Only others on the layers of `layerMask` are looked at.
    template <class W, class F>
    void ForEachOverlap(int h, std::uint32_t layerMask, W&& wanted, F&& f) const {
        const Entry& self = entries_[h];
        broad_.Query(self.shape.Bounds(), layerMask, [&](int other) {
            if (other == h || !wanted(other)) return;
            if (Shape::Overlap(self.shape, entries_[other].shape)) f(other);
        });
    }

private:
    struct Entry {
        Shape shape;
        int proxy = -1;
        std::uint32_t layerBit = 1;
        std::uint32_t serial = 0;
        bool live = false;
    };

    static bool Finite(Vector3 v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }
    static std::uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
    // Opens the place in the sorted prefix out[0, n) where a hit at `distance` goes (ties by
    // serial) and returns it, or -1 when the buffer is full of nearer ones; when full, the
    // farthest falls off the end. The caller writes the hit there in place: a hit built aside
    // and copied in stalls on its own fresh stores (a mortar's ball 215 -> 195 ns, a mage's wide
    // search 0.50 -> 0.49 µs).
    static int MakeRoom(std::span<ShapeHit> out, int& n, float distance, std::uint32_t serial) {
        auto before = [distance, serial](const ShapeHit& o) {
            return distance < o.distance || (distance == o.distance && serial < o.serial);
        };
        int cap = static_cast<int>(out.size());
        if (n == cap && !before(out[n - 1])) return -1;
        int i = n < cap ? n++ : n - 1;
        while (i > 0 && before(out[i - 1])) {
            out[i] = out[i - 1];
            --i;
        }
        return i;
    }

    BroadPhase broad_;
    std::vector<Entry> entries_;
    std::vector<int> free_;
    std::uint32_t nextSerial_ = 0;
    int count_ = 0;
};

// The game's broad phase is the column grid. Both were measured on a level's thousand colliders
// (bench/PhysicsBench.cpp): on a bullet's one-unit segment they are even, on a mortar blast and a
// mage's wide search the grid takes half the time or less. A level is flat and its colliders are
// of a size, so a query reads a handful of short contiguous lists where the tree walks some
// eighty scattered nodes; and a zombie that moves a little stays in its columns, where its copies
// are refreshed in place, so the frame's placement costs little too.
// Each box is also kept in a grid of its own layer (LayeredGrid.h), so that a search for one layer
// among many reads only that layer's boxes.
using CollisionWorld = CollisionWorldOf<LayeredGrid>;

}  // namespace engine
