#include "engine/physics/UniformGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {

UniformGrid::UniformGrid(float cellSize, int bucketBits)
    : cellSize_(cellSize),
      invCell_(1.0f / cellSize),
      mask_((1u << bucketBits) - 1u),
      buckets_(std::size_t{1} << bucketBits) {}

UniformGrid::Range UniformGrid::RangeOf(const Aabb& box) const {
    auto lo = [&](float v) { return static_cast<int>(std::floor(v * invCell_)); };
    return {lo(box.min.x), lo(box.min.y), lo(box.min.z),
            lo(box.max.x), lo(box.max.y), lo(box.max.z)};
}

void UniformGrid::Link(int p) {
    Proxy& px = proxies_[p];
    px.range = RangeOf(px.box);
    px.big = px.range.Cells() > kMaxCells;
    if (!px.big) {
        extent_ = empty_ ? px.box : Aabb::Union(extent_, px.box);
        empty_ = false;
    }
    if (px.big) {
        big_.push_back(p);
        return;
    }
    const Range& r = px.range;
    for (int z = r.z0; z <= r.z1; ++z)
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                buckets_[Bucket(x, y, z)].push_back(p);
}

void UniformGrid::Unlink(int p) {
    Proxy& px = proxies_[p];
    if (px.big) {
        big_.erase(std::find(big_.begin(), big_.end(), p));
        return;
    }
    const Range& r = px.range;
    for (int z = r.z0; z <= r.z1; ++z)
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) {
                auto& b = buckets_[Bucket(x, y, z)];
                auto it = std::find(b.begin(), b.end(), p);
                *it = b.back();
                b.pop_back();
            }
}

int UniformGrid::Insert(const Aabb& box, int userId) {
    int p;
    if (!free_.empty()) {
        p = free_.back();
        free_.pop_back();
    } else {
        p = static_cast<int>(proxies_.size());
        proxies_.emplace_back();
    }
    proxies_[p].box = box;
    proxies_[p].userId = userId;
    Link(p);
    return p;
}

bool UniformGrid::Move(int p, const Aabb& box) {
    Proxy& px = proxies_[p];
    Range r = RangeOf(box);
    if (r == px.range) {
        px.box = box;
        return false;
    }
    Unlink(p);
    px.box = box;
    Link(p);
    return true;
}

void UniformGrid::Remove(int p) {
    Unlink(p);
    proxies_[p].userId = -1;
    free_.push_back(p);
}

}  // namespace engine
