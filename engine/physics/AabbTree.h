#pragma once
// A dynamic bounding-volume tree over fattened boxes: the broad phase measured against the column
// grid (CollisionWorld says which one the game uses).
// Leaves carry a little slack so that a collider creeping along (a walking zombie) moves inside
// its leaf most frames and the tree is only touched when it steps out.
#include <cstdint>
#include <vector>

#include "engine/physics/Aabb.h"

namespace engine {

//
// Boxes longer than `bigExtent` along any axis (the ground, the building) stay out of the tree in
// a short list every query walks: balancing rotations would otherwise push such a box down into
// the subtrees of small ones, and every internal node above it would grow to its size, so a one
// unit segment would visit half the tree.
class AabbTree {
public:
    explicit AabbTree(float margin = 0.25f, float bigExtent = 24.0f)
        : margin_(margin), bigExtent_(bigExtent) {}

    // Returns the proxy that names this box from now on.
    // `bits` are the layers the box is on; queries pass a mask over them.
    int Insert(const Aabb& box, int userId, std::uint32_t bits = ~0u);
    void SetBits(int proxy, std::uint32_t bits) { nodes_[proxy].bits = bits; }
    // Refits the proxy; false when the box still lies inside its fattened leaf.
    bool Move(int proxy, const Aabb& box);
    void Remove(int proxy);
    void Clear();

    int UserId(int proxy) const { return nodes_[proxy].userId; }
    const Aabb& FatBox(int proxy) const { return nodes_[proxy].box; }
    int Height() const { return root_ < 0 ? 0 : nodes_[root_].height; }

    // Calls f(userId) for each leaf on a layer of `mask` whose box overlaps `box`.
    template <class F>
    void Query(const Aabb& box, std::uint32_t mask, F&& f) const {
        for (int p : big_)
            if ((nodes_[p].bits & mask) && nodes_[p].box.Overlaps(box)) f(nodes_[p].userId);
        if (root_ < 0) return;
        int stack[kStack];
        int top = 0;
        stack[top++] = root_;
        while (top > 0) {
            const Node& n = nodes_[stack[--top]];
            if (!n.box.Overlaps(box)) continue;
            if (n.child1 < 0) {
                if (n.bits & mask) f(n.userId);
            } else {
                stack[top++] = n.child1;
                stack[top++] = n.child2;
            }
        }
    }

    // Calls f(userId) for each leaf the segment origin + t * dir, t in [0, maxT], touches; f
    // returns the new maxT, so a query that only wants the nearest few can shorten its reach.
    template <class F>
    void QuerySegment(Vector3 origin, Vector3 dir, float maxT, std::uint32_t mask, F&& f) const {
        Vector3 inv{1.0f / dir.x, 1.0f / dir.y, 1.0f / dir.z};
        for (int p : big_)
            if ((nodes_[p].bits & mask) && nodes_[p].box.HitBySegment(origin, inv, maxT))
                maxT = f(nodes_[p].userId);
        if (root_ < 0) return;
        int stack[kStack];
        int top = 0;
        stack[top++] = root_;
        while (top > 0) {
            const Node& n = nodes_[stack[--top]];
            if (!n.box.HitBySegment(origin, inv, maxT)) continue;
            if (n.child1 < 0) {
                if (n.bits & mask) maxT = f(n.userId);
            } else {
                stack[top++] = n.child1;
                stack[top++] = n.child2;
            }
        }
    }

private:
    // A depth-first walk holds at most one entry per level plus one; the balanced tree stays far
    // below this height for any number of colliders a level can hold.
    static constexpr int kStack = 256;

    struct Node {
        Aabb box;
        int parent = -1;  // also the free-list link of an unused node
        int child1 = -1;
        int child2 = -1;
        int height = 0;  // -1 when free
        int userId = -1;
        bool big = false;  // kept in big_, not linked into the tree
        std::uint32_t bits = ~0u;
    };

    int AllocateNode();
    void FreeNode(int id);
    void InsertLeaf(int leaf);
    void RemoveLeaf(int leaf);
    int Balance(int a);
    void Refit(int from);
    bool IsBig(const Aabb& box) const {
        Vector3 d = box.max - box.min;
        return d.x > bigExtent_ || d.y > bigExtent_ || d.z > bigExtent_;
    }
    void Link(int leaf);
    void Unlink(int leaf);

    std::vector<Node> nodes_;
    int root_ = -1;
    int free_ = -1;
    std::vector<int> big_;
    float margin_;
    float bigExtent_;
};

}  // namespace engine
