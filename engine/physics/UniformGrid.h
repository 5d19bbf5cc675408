#pragma once
// A hashed grid of columns over the ground plane (x, z): the broad phase of the collision world.
// A level is flat, so the columns ignore height; each column's list holds copies of its boxes, so
// a query reads one contiguous list per column. Boxes over too many columns (the ground, the
// building) sit in one short list that every query looks at.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/Aabb.h"

namespace engine {

class UniformGrid {
public:
    explicit UniformGrid(float cellSize = 4.0f, int bucketBits = 12);

    // `bits` are the layers the box is on; queries pass a mask over them and skip the others
    // before looking any further.
    int Insert(const Aabb& box, int userId, std::uint32_t bits = ~0u);
    void SetBits(int proxy, std::uint32_t bits);
    // Refits the proxy; false when it stays in the same columns.
    bool Move(int proxy, const Aabb& box);
    void Remove(int proxy);

    // Calls f(userId) once for each box on a layer of `mask` overlapping `box`.
    template <class F>
    void Query(const Aabb& box, std::uint32_t mask, F&& f) const {
        for (int p : big_)
            if ((proxies_[p].bits & mask) && proxies_[p].box.Overlaps(box)) f(proxies_[p].userId);
        Range r = RangeOf(box);
        if (r.Cells() > kMaxCells) {
            // Wider than the grid is useful for: every box, once.
            for (const Proxy& px : proxies_)
                if (px.userId >= 0 && !px.big && (px.bits & mask) && px.box.Overlaps(box))
                    f(px.userId);
            return;
        }
        // The buckets' summaries pay off when the mask leaves out layers the grid holds (a mage
        // looking for bodies only); a query for every layer, like a blast's, nearly always finds
        // its buckets occupied and reads them straight away.
        bool sift = (layersSeen_ & ~mask) != 0;
        for (int z = r.z0; z <= r.z1; ++z)
            for (int x = r.x0; x <= r.x1; ++x) {
                std::size_t b = Bucket(x, z);
                // A bucket's summary covers every copy in it, so a box skipped with it could not
                // have been reported from any of its columns either.
                if (sift && !cells_[b].Meets(mask, box.min.y, box.max.y)) continue;
                for (const Item& it : buckets_[b]) {
                    // Report a box from the first of its columns the query covers, and never
                    // from another column that only shares the bucket.
                    if (it.cx != x || it.cz != z || !(it.bits & mask)) continue;
                    if (x != std::max(it.x0, r.x0) || z != std::max(it.z0, r.z0)) continue;
                    if (it.box.Overlaps(box)) f(it.userId);
                }
            }
    }

    // Calls f(userId) once for each box the segment origin + t * dir, t in [0, maxT], touches,
    // walking the columns in order along it; f returns the new maxT.
    template <class F>
    void QuerySegment(Vector3 origin, Vector3 dir, float maxT, std::uint32_t mask, F&& f) const {
        Vector3 inv{1.0f / dir.x, 1.0f / dir.y, 1.0f / dir.z};
        for (int p : big_)
            if ((proxies_[p].bits & mask) && proxies_[p].box.HitBySegment(origin, inv, maxT))
                maxT = f(proxies_[p].userId);
        if (empty_) return;
        // From where the segment enters the space the boxes occupy to where it leaves it, so an
        // endless ray stays a finite walk.
        float tIn = 0.0f, tOut = maxT;
        if (!extent_.ClipSegment(origin, inv, tIn, tOut)) return;
        ++stamp_;
        // A walk over more columns than there are boxes is slower than testing every box, and
        // bounds the work for a segment across far-flung colliders.
        float span = (std::fabs(dir.x) + std::fabs(dir.z)) * (tOut - tIn) * invCell_;
        if (!(span <= static_cast<float>(kMaxWalk))) {
            for (const Proxy& px : proxies_)
                if (px.userId >= 0 && !px.big && (px.bits & mask) &&
                    px.box.HitBySegment(origin, inv, maxT))
                    maxT = f(px.userId);
            return;
        }
        const float o[2] = {(origin.x + dir.x * tIn) * invCell_,
                            (origin.z + dir.z * tIn) * invCell_};
        const float d[2] = {dir.x, dir.z};
        const float id[2] = {inv.x, inv.z};
        int cell[2], step[2];
        float tNext[2], tDelta[2];
        for (int i = 0; i < 2; ++i) {
            cell[i] = static_cast<int>(std::floor(o[i]));
            if (d[i] > 0.0f) {
                step[i] = 1;
                tDelta[i] = cellSize_ * id[i];
                tNext[i] = tIn + (static_cast<float>(cell[i] + 1) - o[i]) * cellSize_ * id[i];
            } else if (d[i] < 0.0f) {
                step[i] = -1;
                tDelta[i] = -cellSize_ * id[i];
                tNext[i] = tIn + (static_cast<float>(cell[i]) - o[i]) * cellSize_ * id[i];
            } else {
                step[i] = 0;
                tDelta[i] = tNext[i] = INFINITY;
            }
        }
        // The height the segment has over each column it crosses, widened to absorb rounding: a
        // long shot from a window passes high over most of the crowd it crosses. Reaching past
        // the column's end only widens the span.
        float pad = 1e-4f * (1.0f + std::fabs(origin.y) + (1.0f + std::fabs(dir.y)) * tOut);
        // The walk's state in plain locals, so that stepping stays in registers.
        int cx = cell[0], cz = cell[1];
        const int sx = step[0], sz = step[1];
        float nx = tNext[0], nz = tNext[1];
        const float dx = tDelta[0], dz = tDelta[1];
        float t = tIn;
        float ya = origin.y + dir.y * tIn;
        while (t <= maxT && t <= tOut) {
            std::size_t b = Bucket(cx, cz);
            float yb = origin.y + dir.y * std::min(nx, nz);
            if (cells_[b].Meets(mask, std::min(ya, yb) - pad, std::max(ya, yb) + pad)) {
                for (const Item& it : buckets_[b]) {
                    if (it.cx != cx || it.cz != cz || !(it.bits & mask)) continue;
                    if (!it.box.HitBySegment(origin, inv, maxT)) continue;
                    if (!it.single) {
                        if (stamps_[it.proxy] == stamp_) continue;
                        stamps_[it.proxy] = stamp_;
                    }
                    maxT = f(it.userId);
                }
            }
            ya = yb;
            if (nx < nz) {
                t = nx;
                nx += dx;
                cx += sx;
            } else {
                t = nz;
                nz += dz;
                cz += sz;
            }
        }
    }

private:
    static constexpr long long kMaxCells = 256;
    static constexpr int kMaxWalk = 1024;
    // Boxes a column has room for once it holds one: a 4 x 4 column takes about that many
    // zombies standing shoulder to shoulder.
    static constexpr std::size_t kColumnRoom = 16;

    struct Range {
        int x0, z0, x1, z1;
        long long Cells() const {
            return (static_cast<long long>(x1) - x0 + 1) * (static_cast<long long>(z1) - z0 + 1);
        }
        bool operator==(const Range&) const = default;
    };
    // One column's copy of a box.
    struct Item {
        Aabb box;
        int userId;
        int proxy;
        int cx, cz;  // the column this copy is for
        int x0, z0;  // the box's first column
        std::uint32_t bits;
        bool single;
    };
    // What a bucket's copies add up to: their layers and the height they span. A query that
    // wants none of those layers, or passes above or below, leaves the bucket unread.
    // Summaries only widen as copies come, move and change layers, and are drawn tight again
    // once as many copies have left as the bucket holds, so each copy leaving costs a constant
    // on average even in a crowded column.
    struct Cell {
        float minY = INFINITY;
        float maxY = -INFINITY;
        std::uint32_t bits = 0;
        std::uint32_t left = 0;  // copies gone since the summary was drawn
        // NaN bounds meet everything: a doubtful bucket is read.
        bool Meets(std::uint32_t mask, float lo, float hi) const {
            return (bits & mask) && !(lo > maxY) && !(hi < minY);
        }
    };
    struct Proxy {
        Aabb box;
        Range range{};
        int userId = -1;
        std::uint32_t bits = ~0u;
        bool big = false;
        // Where each of its copies sits in its column's bucket, row by row over the range (or,
        // for a big one, its place in big_): moving, relayering and unlinking find the copies
        // at once instead of searching crowded buckets one by one.
        std::vector<int> slots;
    };
    static int SlotIndex(const Range& r, int x, int z) {
        return (z - r.z0) * (r.x1 - r.x0 + 1) + (x - r.x0);
    }
    // Takes the copy at index i out of bucket k, moving the bucket's last copy into its place.
    void TakeOut(std::size_t k, int i);

    static bool Finite(const Aabb& b) {
        return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) &&
               std::isfinite(b.max.x) && std::isfinite(b.max.y) && std::isfinite(b.max.z);
    }
    bool Big(const Range& r, const Aabb& box) const {
        return r.Cells() > kMaxCells || !Finite(box);
    }
    Range RangeOf(const Aabb& box) const {
        // Far-off or broken coordinates land in the outermost columns instead of overflowing
        // (such a box spans so many that it joins the list of big ones).
        auto c = [&](float v) {
            float f = std::floor(v * invCell_);
            if (!(f > -1e9f)) return -1000000000;
            if (f > 1e9f) return 1000000000;
            return static_cast<int>(f);
        };
        return {c(box.min.x), c(box.min.z), c(box.max.x), c(box.max.z)};
    }
    // The buckets tile the plane like a torus: any stretch of ground up to 2^xBits by 2^zBits
    // columns (256 by 256 units at the usual size) maps one column to one bucket, and neighbours
    // sit side by side in memory.
    std::size_t Bucket(int x, int z) const {
        return (static_cast<std::uint32_t>(x) & xMask_) |
               ((static_cast<std::uint32_t>(z) & zMask_) << xBits_);
    }
    void Link(int proxy);
    void Unlink(int proxy);
    void Summarise(std::size_t bucket);

    float cellSize_;
    float invCell_;
    int xBits_;
    std::uint32_t xMask_;
    std::uint32_t zMask_;
    std::vector<std::vector<Item>> buckets_;
    std::vector<Cell> cells_;  // one per bucket
    std::vector<Proxy> proxies_;
    mutable std::vector<std::uint32_t> stamps_;
    std::vector<int> big_;
    std::vector<int> free_;
    // Grows only: every column that ever held a box lies inside it.
    Aabb extent_;
    bool empty_ = true;
    std::uint32_t layersSeen_ = 0;  // grows only: every layer a box has been on
    mutable std::uint32_t stamp_ = 0;
};

}  // namespace engine
