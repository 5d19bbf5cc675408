#pragma once
// The column grid, plus a grid of its own for a sparse layer that queries ask about alone. A
// query for one layer that holds few of the boxes (a mage's wide search for the dead bodies among
// the crowd) reads that layer's grid, so it reads bodies and not the zombies standing in the
// same columns; every other query, and every segment, reads the grid of all boxes as before.
//
// Why only then: a layer's grid is a second copy of each of its boxes, moved whenever they move.
// Kept for every layer (tried first), it cost the Physics stage of a level's thousand colliders
// 209 us against 168 us (every zombie moved twice) to bring the mage's search from 0.72 to
// 0.50 us; a query for most of the boxes gains nothing from a grid of them. So a layer gets its
// grid the first time a query names it alone while it holds at most a quarter of the boxes, and
// keeps it until the layer comes to hold more than half of them (a level that starts with a few
// zombies among its props and fills with a horde); then the layer is read from the grid of all
// boxes for good, so a grid is never made and dropped over and over. A box on several layers stays
// in the grid of all boxes only, and a query for a layer such a box is on reads that grid.
//
// Measured on the benchmark level (bench/PhysicsBench.cpp, medians of 5 repetitions on a shared
// machine): the search (r 15, the body layer) 0.73 us with the grid alone, 0.49 us with the
// bodies' grid (Sphere_Mage15DeadBodies/Grid and /LayeredGrid); the stage, which asks no such
// query, stays at 172 us.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/UniformGrid.h"

namespace engine {

class LayeredGrid {
public:
    explicit LayeredGrid(float cellSize = 4.0f, int bucketBits = 12)
        : cellSize_(cellSize), bucketBits_(bucketBits), all_(cellSize, bucketBits) {
        planeOf_.fill(-1);
        counts_.fill(0);
    }

    int Insert(const Aabb& box, int userId, std::uint32_t bits = ~0u) {
        int p = all_.Insert(box, userId, bits);
        if (p >= static_cast<int>(proxies_.size())) proxies_.resize(p + 1);
        proxies_[p] = {box, userId, bits, -1};
        ++live_;
        Place(p);
        return p;
    }
    void SetBits(int p, std::uint32_t bits) {
        Proxy& px = proxies_[p];
        if (px.bits == bits) return;
        all_.SetBits(p, bits);
        Unplace(p);
        px.bits = bits;
        Place(p);
    }
    bool Move(int p, const Aabb& box) {
        Proxy& px = proxies_[p];
        px.box = box;
        if (px.inner >= 0) Plane(Layer(px.bits)).Move(px.inner, box);
        return all_.Move(p, box);
    }
    void Remove(int p) {
        Unplace(p);
        proxies_[p].userId = -1;
        --live_;
        all_.Remove(p);
    }

    template <class F>
    void Query(const Aabb& box, std::uint32_t mask, F&& f) const {
        const std::uint32_t wanted = single_ & mask;
        const bool one = wanted != 0 && (wanted & (wanted - 1)) == 0 && !(mixed_ & mask);
        if (one) {
            const int layer = Layer(wanted);
            if (planeOf_[layer] >= 0 ||
                (!(dense_ & wanted) && 4 * counts_[layer] <= live_ && Build(layer))) {
                Plane(layer).Query(box, mask, f);
                return;
            }
        }
        all_.Query(box, mask, f);
    }
    template <class F>
    void QuerySegment(Vector3 origin, Vector3 dir, float maxT, std::uint32_t mask, F&& f) const {
        all_.QuerySegment(origin, dir, maxT, mask, f);
    }

private:
    struct Proxy {
        Aabb box;
        int userId = -1;
        std::uint32_t bits = 0;
        int inner = -1;  // in its layer's grid, if it has one
    };
    static bool Single(std::uint32_t bits) { return bits != 0 && (bits & (bits - 1)) == 0; }
    static int Layer(std::uint32_t bit) {
        int i = 0;
        while (!(bit & 1u)) {
            bit >>= 1;
            ++i;
        }
        return i;
    }
    UniformGrid& Plane(int layer) const { return *planes_[planeOf_[layer]]; }

    // The layer's grid, filled with the boxes on it: made once, at the first query for the layer
    // alone (the only allocation a query makes).
    bool Build(int layer) const {
        planeOf_[layer] = static_cast<int>(planes_.size());
        planes_.push_back(std::make_unique<UniformGrid>(cellSize_, bucketBits_));
        UniformGrid& plane = *planes_.back();
        const std::uint32_t bit = 1u << layer;
        for (Proxy& px : proxies_)
            if (px.userId >= 0 && px.bits == bit) px.inner = plane.Insert(px.box, px.userId, bit);
        return true;
    }
    // The layer has outgrown its grid: it goes, and the layer is never given one again.
    void Drop(int layer) {
        const std::uint32_t bit = 1u << layer;
        for (Proxy& px : proxies_)
            if (px.bits == bit) px.inner = -1;
        planes_[planeOf_[layer]].reset();
        planeOf_[layer] = -1;
        dense_ |= bit;
    }
    void Place(int p) {
        Proxy& px = proxies_[p];
        if (!Single(px.bits)) {
            mixed_ |= px.bits;
            return;
        }
        const int layer = Layer(px.bits);
        single_ |= px.bits;
        ++counts_[layer];
        if (planeOf_[layer] < 0) return;
        if (2 * counts_[layer] > live_) {
            Drop(layer);
            return;
        }
        px.inner = Plane(layer).Insert(px.box, px.userId, px.bits);
    }
    void Unplace(int p) {
        Proxy& px = proxies_[p];
        if (!Single(px.bits)) return;
        const int layer = Layer(px.bits);
        --counts_[layer];
        if (px.inner >= 0) Plane(layer).Remove(px.inner);
        px.inner = -1;
    }

    float cellSize_;
    int bucketBits_;
    UniformGrid all_;
    // The layers' grids are a cache of all_: made by a query, so kept mutable.
    mutable std::vector<Proxy> proxies_;  // by proxy of all_
    mutable std::array<int, 32> planeOf_;
    mutable std::vector<std::unique_ptr<UniformGrid>> planes_;
    std::array<int, 32> counts_;  // boxes on each layer alone
    int live_ = 0;
    std::uint32_t single_ = 0;         // grows only: layers that have held a box on them alone
    std::uint32_t mixed_ = 0;          // grows only: every layer of a box on several at once
    mutable std::uint32_t dense_ = 0;  // layers that outgrew their grid
};

}  // namespace engine
