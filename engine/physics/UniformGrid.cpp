#include "engine/physics/UniformGrid.h"

namespace engine {

UniformGrid::UniformGrid(float cellSize, int bucketBits)
    : cellSize_(cellSize),
      invCell_(1.0f / cellSize),
      xBits_(bucketBits / 2),
      xMask_((1u << (bucketBits / 2)) - 1u),
      zMask_((1u << (bucketBits - bucketBits / 2)) - 1u),
      buckets_(std::size_t{1} << bucketBits),
      cells_(buckets_.size()) {}

void UniformGrid::Summarise(std::size_t b) {
    Cell c;
    for (const Item& it : buckets_[b]) {
        c.bits |= it.bits;
        c.minY = std::min(c.minY, it.box.min.y);
        c.maxY = std::max(c.maxY, it.box.max.y);
    }
    cells_[b] = c;
}

void UniformGrid::Link(int p) {
    Proxy& px = proxies_[p];
    px.range = RangeOf(px.box);
    // A box at no place (not finite) is kept with the big ones, where it meets nothing and
    // cannot spoil the extent.
    px.big = Big(px.range, px.box);
    if (px.big) {
        px.slots.assign(1, static_cast<int>(big_.size()));
        big_.push_back(p);
        return;
    }
    extent_ = empty_ ? px.box : Aabb::Union(extent_, px.box);
    empty_ = false;
    const Range& r = px.range;
    bool single = r.Cells() == 1;
    px.slots.resize(static_cast<std::size_t>(r.Cells()));
    for (int z = r.z0; z <= r.z1; ++z)
        for (int x = r.x0; x <= r.x1; ++x) {
            std::size_t k = Bucket(x, z);
            auto& b = buckets_[k];
            px.slots[SlotIndex(r, x, z)] = static_cast<int>(b.size());
            // A column keeps the room it once needed, so it allocates only when a crowd is
            // bigger than any it held before; a horde walking in would meet each doubling one
            // frame at a time. A column that gets a second box gets room for a crowd at once;
            // one that only ever holds a wall or the ground keeps to one.
            if (b.size() == b.capacity() && !b.empty())
                b.reserve(std::max<std::size_t>(kColumnRoom, 2 * b.size()));
            b.push_back({px.box, px.userId, p, x, z, r.x0, r.z0, px.bits, single});
            Cell& c = cells_[k];
            c.bits |= px.bits;
            c.minY = std::min(c.minY, px.box.min.y);
            c.maxY = std::max(c.maxY, px.box.max.y);
        }
}

void UniformGrid::TakeOut(std::size_t k, int i) {
    auto& b = buckets_[k];
    int last = static_cast<int>(b.size()) - 1;
    if (i != last) {
        b[i] = b[last];
        const Item& moved = b[i];
        proxies_[moved.proxy].slots[SlotIndex(proxies_[moved.proxy].range, moved.cx, moved.cz)] = i;
    }
    b.pop_back();
    Cell& c = cells_[k];
    if (b.empty()) {
        c = Cell();
    } else if (++c.left >= b.size()) {
        Summarise(k);
    }
}

void UniformGrid::Unlink(int p) {
    Proxy& px = proxies_[p];
    if (px.big) {
        int i = px.slots[0];
        big_[i] = big_.back();
        proxies_[big_[i]].slots[0] = i;
        big_.pop_back();
        return;
    }
    const Range& r = px.range;
    for (int z = r.z0; z <= r.z1; ++z)
        for (int x = r.x0; x <= r.x1; ++x)
            TakeOut(Bucket(x, z), px.slots[SlotIndex(r, x, z)]);
}

int UniformGrid::Insert(const Aabb& box, int userId, std::uint32_t bits) {
    int p;
    if (!free_.empty()) {
        p = free_.back();
        free_.pop_back();
    } else {
        p = static_cast<int>(proxies_.size());
        proxies_.emplace_back();
        stamps_.push_back(0);
    }
    proxies_[p].box = box;
    proxies_[p].userId = userId;
    proxies_[p].bits = bits;
    layersSeen_ |= bits;
    Link(p);
    return p;
}

void UniformGrid::SetBits(int p, std::uint32_t bits) {
    Proxy& px = proxies_[p];
    if (px.bits == bits) return;
    px.bits = bits;
    layersSeen_ |= bits;
    if (px.big) return;
    const Range& r = px.range;
    for (int z = r.z0; z <= r.z1; ++z)
        for (int x = r.x0; x <= r.x1; ++x) {
            std::size_t b = Bucket(x, z);
            buckets_[b][px.slots[SlotIndex(r, x, z)]].bits = bits;
            cells_[b].bits |= bits;
        }
}

bool UniformGrid::Move(int p, const Aabb& box) {
    Proxy& px = proxies_[p];
    Range r = RangeOf(box);
    if (r == px.range && !px.big && !Big(r, box)) {
        // Same columns: refresh the copies in place.
        px.box = box;
        extent_ = Aabb::Union(extent_, box);
        for (int z = r.z0; z <= r.z1; ++z)
            for (int x = r.x0; x <= r.x1; ++x) {
                std::size_t b = Bucket(x, z);
                buckets_[b][px.slots[SlotIndex(r, x, z)]].box = box;
                // The summary only widens here, which keeps the frame's placement cheap.
                Cell& c = cells_[b];
                c.minY = std::min(c.minY, box.min.y);
                c.maxY = std::max(c.maxY, box.max.y);
            }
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
