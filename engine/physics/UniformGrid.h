#pragma once
// A hashed uniform grid over boxes: the broad phase measured against the tree (see
// CollisionWorld for which one the game uses and why). Boxes that would cover too many cells
// (the ground, the building) sit in one list that every query looks at.
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/Aabb.h"

namespace engine {

class UniformGrid {
public:
    explicit UniformGrid(float cellSize = 4.0f, int bucketBits = 12);

    int Insert(const Aabb& box, int userId);
    bool Move(int proxy, const Aabb& box);
    void Remove(int proxy);

    template <class F>
    void Query(const Aabb& box, F&& f) const {
        ++stamp_;
        for (int p : big_)
            Visit(p, box, f);
        Range r = RangeOf(box);
        if (r.Cells() > kMaxCells) {
            // A huge query: walking the proxies is cheaper than walking the cells.
            for (int p = 0; p < static_cast<int>(proxies_.size()); ++p)
                if (proxies_[p].userId >= 0 && !proxies_[p].big) Visit(p, box, f);
            return;
        }
        for (int z = r.z0; z <= r.z1; ++z)
            for (int y = r.y0; y <= r.y1; ++y)
                for (int x = r.x0; x <= r.x1; ++x)
                    for (int p : buckets_[Bucket(x, y, z)])
                        Visit(p, box, f);
    }

    template <class F>
    void QuerySegment(Vector3 origin, Vector3 dir, float maxT, F&& f) const {
        ++stamp_;
        Vector3 inv{1.0f / dir.x, 1.0f / dir.y, 1.0f / dir.z};
        for (int p : big_) {
            proxies_[p].stamp = stamp_;
            if (proxies_[p].box.HitBySegment(origin, inv, maxT)) maxT = f(proxies_[p].userId);
        }
        // Walk the cells the segment passes through, in order along it, from where it enters
        // the space the colliders occupy to where it leaves it (an endless ray stays finite).
        float tIn = 0.0f, tOut = maxT;
        if (empty_ || !ClipToExtent(origin, inv, tIn, tOut)) return;
        Vector3 start = origin + dir * tIn;
        int cell[3], step[3];
        float tNext[3], tDelta[3];
        for (int i = 0; i < 3; ++i) {
            float o = start[i] * invCell_;
            cell[i] = static_cast<int>(std::floor(o));
            if (dir[i] > 0.0f) {
                step[i] = 1;
                tDelta[i] = cellSize_ * inv[i];
                tNext[i] = tIn + (static_cast<float>(cell[i] + 1) - o) * cellSize_ * inv[i];
            } else if (dir[i] < 0.0f) {
                step[i] = -1;
                tDelta[i] = -cellSize_ * inv[i];
                tNext[i] = tIn + (static_cast<float>(cell[i]) - o) * cellSize_ * inv[i];
            } else {
                step[i] = 0;
                tDelta[i] = tNext[i] = INFINITY;
            }
        }
        float t = tIn;
        while (t <= maxT && t <= tOut) {
            for (int p : buckets_[Bucket(cell[0], cell[1], cell[2])]) {
                const Proxy& px = proxies_[p];
                if (px.stamp == stamp_) continue;
                if (!px.box.HitBySegment(origin, inv, maxT)) continue;
                px.stamp = stamp_;
                maxT = f(px.userId);
            }
            int k =
                tNext[0] < tNext[1] ? (tNext[0] < tNext[2] ? 0 : 2) : (tNext[1] < tNext[2] ? 1 : 2);
            t = tNext[k];
            tNext[k] += tDelta[k];
            cell[k] += step[k];
        }
    }

private:
    static constexpr long kMaxCells = 512;

    struct Range {
        int x0, y0, z0, x1, y1, z1;
        long Cells() const {
            return static_cast<long>(x1 - x0 + 1) * (y1 - y0 + 1) * (z1 - z0 + 1);
        }
        bool operator==(const Range&) const = default;
    };
    struct Proxy {
        Aabb box;
        Range range{};
        int userId = -1;
        bool big = false;
        mutable std::uint32_t stamp = 0;
    };

    Range RangeOf(const Aabb& box) const;
    bool ClipToExtent(Vector3 origin, Vector3 inv, float& t0, float& t1) const {
        for (int i = 0; i < 3; ++i) {
            float lo = extent_.min[i], hi = extent_.max[i], o = origin[i];
            if (inv[i] == INFINITY || inv[i] == -INFINITY) {
                if (o < lo || o > hi) return false;
                continue;
            }
            float ta = (lo - o) * inv[i], tb = (hi - o) * inv[i];
            if (ta > tb) std::swap(ta, tb);
            t0 = ta > t0 ? ta : t0;
            t1 = tb < t1 ? tb : t1;
            if (t0 > t1) return false;
        }
        return true;
    }
    std::size_t Bucket(int x, int y, int z) const {
        std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^
                          static_cast<std::uint32_t>(y) * 19349663u ^
                          static_cast<std::uint32_t>(z) * 83492791u;
        return h & mask_;
    }
    void Link(int proxy);
    void Unlink(int proxy);

    template <class F>
    void Visit(int p, const Aabb& box, F& f) const {
        const Proxy& px = proxies_[p];
        if (px.stamp == stamp_) return;
        px.stamp = stamp_;
        if (px.box.Overlaps(box)) f(px.userId);
    }

    float cellSize_;
    float invCell_;
    std::uint32_t mask_;
    std::vector<std::vector<int>> buckets_;
    std::vector<Proxy> proxies_;
    std::vector<int> big_;
    std::vector<int> free_;
    // Grows only: every cell that ever held a box lies inside it.
    Aabb extent_;
    bool empty_ = true;
    mutable std::uint32_t stamp_ = 0;
};

}  // namespace engine
