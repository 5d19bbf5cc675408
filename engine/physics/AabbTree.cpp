/*
 * Keeps boxes in a height-balanced binary tree whose inner nodes hold the union of their two
 * children, and sets those that IsBig picks apart in a plain list. Insert returns a node index
 * that stays valid as the proxy through every Move until Remove. Link and Unlink choose between
 * tree and list, and changes to the tree end in Refit, which repairs boxes, heights and balance up
 * to the root. Nodes name each other by index because nodes_ may move in memory when it grows.
 */
#include "engine/physics/AabbTree.h"

#include <algorithm>

namespace engine {

// Reuses a freed node before growing nodes_. Growth invalidates references to nodes, so callers
// must not hold one across this call.
int AabbTree::AllocateNode() {
    if (free_ < 0) {
        nodes_.emplace_back();
        return static_cast<int>(nodes_.size()) - 1;
    }
    int id = free_;
    free_ = nodes_[id].parent;
    nodes_[id] = Node{};
    return id;
}

void AabbTree::FreeNode(int id) {
    // Free nodes form a list linked through parent; height -1 marks them as unused.
    nodes_[id].parent = free_;
    nodes_[id].height = -1;
    free_ = id;
}

void AabbTree::Clear() {
    nodes_.clear();
    big_.clear();
    root_ = -1;
    free_ = -1;
}

int AabbTree::Insert(const Aabb& box, int userId, std::uint32_t bits) {
    int leaf = AllocateNode();
    nodes_[leaf].bits = bits;
    nodes_[leaf].box = box.Expanded(margin_);
    nodes_[leaf].userId = userId;
    nodes_[leaf].height = 0;
    Link(leaf);
    return leaf;
}

bool AabbTree::Move(int proxy, const Aabb& box) {
    // The stored box has a margin, so small moves cost nothing: with a margin of 0.1, a box from 0
    // to 1 is kept as -0.1 to 1.1, and moving it to 0.05 to 1.05 changes nothing.
    if (nodes_[proxy].box.Contains(box)) return false;
    // Must come before Link, which rewrites the big flag that tells Unlink where the leaf is.
    Unlink(proxy);
    nodes_[proxy].box = box.Expanded(margin_);
    Link(proxy);
    return true;
}

void AabbTree::Remove(int proxy) {
    Unlink(proxy);
    FreeNode(proxy);
}

void AabbTree::Link(int leaf) {
    nodes_[leaf].big = IsBig(nodes_[leaf].box);
    if (nodes_[leaf].big)
        big_.push_back(leaf);
    else
        InsertLeaf(leaf);
}

void AabbTree::Unlink(int leaf) {
    if (nodes_[leaf].big)
        big_.erase(std::find(big_.begin(), big_.end(), leaf));
    else
        RemoveLeaf(leaf);
}

void AabbTree::InsertLeaf(int leaf) {
    if (root_ < 0) {
        root_ = leaf;
        nodes_[leaf].parent = -1;
        return;
    }
    // Walk down towards the sibling whose enlargement costs least (surface-area heuristic).
    Aabb leafBox = nodes_[leaf].box;
    int index = root_;
    while (nodes_[index].child1 >= 0) {
        const Node& n = nodes_[index];
        float area = n.box.HalfArea();
        float combined = Aabb::Union(n.box, leafBox).HalfArea();
        // Cost of pairing the leaf with this whole node; inherit is what its growth adds to any
        // choice further down.
        float cost = 2.0f * combined;
        float inherit = 2.0f * (combined - area);
        auto descend = [&](int c) {
            const Node& ch = nodes_[c];
            float grown = Aabb::Union(leafBox, ch.box).HalfArea();
            // A leaf child would need a new parent the size of the union, while an inner child
            // only grows by the difference.
            return ch.child1 < 0 ? grown + inherit : grown - ch.box.HalfArea() + inherit;
        };
        float cost1 = descend(n.child1), cost2 = descend(n.child2);
        if (cost < cost1 && cost < cost2) break;
        index = cost1 < cost2 ? n.child1 : n.child2;
    }
    int sibling = index;
    int oldParent = nodes_[sibling].parent;
    // This may move nodes_, so everything below goes through indices and the copied leafBox.
    int newParent = AllocateNode();
    nodes_[newParent].parent = oldParent;
    nodes_[newParent].box = Aabb::Union(leafBox, nodes_[sibling].box);
    nodes_[newParent].height = nodes_[sibling].height + 1;
    nodes_[newParent].child1 = sibling;
    nodes_[newParent].child2 = leaf;
    nodes_[sibling].parent = newParent;
    nodes_[leaf].parent = newParent;
    if (oldParent >= 0) {
        if (nodes_[oldParent].child1 == sibling)
            nodes_[oldParent].child1 = newParent;
        else
            nodes_[oldParent].child2 = newParent;
    } else {
        root_ = newParent;
    }
    Refit(nodes_[leaf].parent);
}

void AabbTree::RemoveLeaf(int leaf) {
    if (leaf == root_) {
        root_ = -1;
        return;
    }
    // Every inner node has two children, so removing one leaves its parent pointless: the sibling
    // takes the parent's place and the parent is freed.
    int parent = nodes_[leaf].parent;
    int grand = nodes_[parent].parent;
    int sibling = nodes_[parent].child1 == leaf ? nodes_[parent].child2 : nodes_[parent].child1;
    if (grand >= 0) {
        if (nodes_[grand].child1 == parent)
            nodes_[grand].child1 = sibling;
        else
            nodes_[grand].child2 = sibling;
        nodes_[sibling].parent = grand;
        FreeNode(parent);
        Refit(grand);
    } else {
        // The sibling's own box and height are unchanged and nothing stands above it, so no refit
        // is needed.
        root_ = sibling;
        nodes_[sibling].parent = -1;
        FreeNode(parent);
    }
}

void AabbTree::Refit(int index) {
    while (index >= 0) {
        // Goes from the bottom up, since Balance compares child heights that must already be
        // right. It may put another node here, so the walk continues from the one returned.
        index = Balance(index);
        Node& n = nodes_[index];
        n.height = 1 + std::max(nodes_[n.child1].height, nodes_[n.child2].height);
        n.box = Aabb::Union(nodes_[n.child1].box, nodes_[n.child2].box);
        index = n.parent;
    }
}

// One tree rotation where the two subtrees of `iA` differ in height by more than one; returns
// the node that now stands where iA stood.
int AabbTree::Balance(int iA) {
    // These references hold because nothing in the rotation allocates a node.
    Node& A = nodes_[iA];
    if (A.child1 < 0 || A.height < 2) return iA;
    int iB = A.child1, iC = A.child2;
    int balance = nodes_[iC].height - nodes_[iB].height;
    if (balance > 1 || balance < -1) {
        // Lift the taller child (iUp) above iA; iA keeps the shorter child and the lower of
        // the taller child's two children.
        bool rightHeavy = balance > 1;
        int iUp = rightHeavy ? iC : iB;
        Node& U = nodes_[iUp];
        int iF = U.child1, iG = U.child2;
        U.child1 = iA;
        U.parent = A.parent;
        A.parent = iUp;
        if (U.parent >= 0) {
            if (nodes_[U.parent].child1 == iA)
                nodes_[U.parent].child1 = iUp;
            else
                nodes_[U.parent].child2 = iUp;
        } else {
            root_ = iUp;
        }
        // Keeping the taller grandchild high is what lowers the tree. With iB at height 1 and iC
        // at 3 over children of 2 and 1, iA takes the child of 1 and gets height 2, and iC stays
        // at 3 where the subtree would have reached 4.
        int keep = nodes_[iF].height > nodes_[iG].height ? iF : iG;
        int give = keep == iF ? iG : iF;
        U.child2 = keep;
        if (rightHeavy)
            A.child2 = give;
        else
            A.child1 = give;
        nodes_[give].parent = iA;
        // iA comes first, because the lifted node's box and height are built from it.
        A.box = Aabb::Union(nodes_[A.child1].box, nodes_[A.child2].box);
        A.height = 1 + std::max(nodes_[A.child1].height, nodes_[A.child2].height);
        U.box = Aabb::Union(A.box, nodes_[keep].box);
        U.height = 1 + std::max(A.height, nodes_[keep].height);
        return iUp;
    }
    return iA;
}

}  // namespace engine
