/*
 * Computes where an object stands in the world from its local values and its parent chain, and
 * edits its place in the hierarchy. Setters change local values and mark the subtree stale;
 * nothing is recomputed until a getter calls Placed(), which refreshes stale ancestors first and
 * then this object. World-space setters therefore convert through the parent's cached placement
 * and store only local values. Roots have no parent, and their sibling list belongs to the World,
 * so reordering and reparenting work on either list through Siblings().
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine {
namespace {

// An axis scaled to nearly 0 gets 0 instead of a division by zero, so (2, 0, 4) gives (0.5, 0,
// 0.25).
Vector3 InverseScale(Vector3 s) {
    auto inv = [](float v) { return std::fabs(v) > 1e-12f ? 1.0f / v : 0.0f; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}

}  // namespace

void Transform::MarkSubtreeStale() {
    stale_ = true;
    for (Transform* c : children_) {
        // A stale child already has a wholly stale subtree, so the walk can skip it.
        if (!c->stale_) c->MarkSubtreeStale();
    }
}

void Transform::Refresh() const {
    // Own placement in the parent's space: p -> R (S p) + t, and back S^-1 R^-1 (p - t).
    Quaternion inv = Quaternion::Inverse(localRotation_);
    Vector3 is = InverseScale(localScale_);
    // The columns are the images of the three axes: each is scaled first, then rotated.
    Linear own{localRotation_ * Vector3(localScale_.x, 0, 0),
               localRotation_ * Vector3(0, localScale_.y, 0),
               localRotation_ * Vector3(0, 0, localScale_.z)};
    Vector3 r0 = inv * Vector3::right(), r1 = inv * Vector3::up(), r2 = inv * Vector3::forward();
    Linear back{Vector3::Scale(is, r0), Vector3::Scale(is, r1), Vector3::Scale(is, r2)};
    if (!parent_) {
        world_.position = localPosition_;
        world_.rotation = localRotation_;
        world_.scale = localScale_;
        world_.toWorld = own;
        world_.toLocal = back;
        // With no rotation, scale 2 and position 3 on x, fromWorld.x is -1.5: world 7 maps to 3.5
        // - 1.5 = 2, and 2 * 2 + 3 leads back to 7.
        world_.fromWorld = back * -localPosition_;
    } else {
        // Placed() refreshes the parent if needed, so this recurses up to the nearest fresh
        // ancestor.
        const Placement& up = parent_->Placed();
        world_.position = up.toWorld * localPosition_ + up.position;
        world_.rotation = up.rotation * localRotation_;
        world_.scale = Vector3::Scale(up.scale, localScale_);
        world_.toWorld = up.toWorld * own;
        world_.toLocal = back * up.toLocal;
        world_.fromWorld = back * (up.fromWorld - localPosition_);
    }
    stale_ = false;
}

Vector3 Transform::TransformVector(Vector3 v) const {
    return Placed().toWorld * v;
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    return Placed().toLocal * v;
}

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkStale();
}

void Transform::SetRotation(Quaternion q) {
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
    MarkStale();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 dir = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::Translate(Vector3 delta, bool inWorldSpace) {
    SetPosition(position() + (inWorldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 eulerDegrees, bool inWorldSpace) {
    Quaternion r = Quaternion::Euler(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    if (inWorldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angleDeg) {
    Quaternion r = Quaternion::AngleAxis(angleDeg, axis);
    SetPosition(point + r * (position() - point));
    SetRotation(r * rotation());
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

std::vector<Transform*>& Transform::Siblings() const {
    return parent_ ? parent_->children_ : World::Instance().roots_;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A parent inside our own subtree would make a cycle.
    if (newParent && newParent->IsChildOf(this)) return;
    // Read before the parent changes, since these values come from the old chain.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    auto& oldList = Siblings();
    oldList.erase(std::find(oldList.begin(), oldList.end(), this));
    parent_ = newParent;
    ++hierarchyGeneration_;
    // Siblings() now follows the new parent_, so this is a different list from oldList, and the
    // object joins it last.
    Siblings().push_back(this);

    MarkSubtreeStale();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // World scale 6 under a parent of scale 2 becomes local 3. The direct write needs no
        // marking, because nothing has refreshed this object since it went stale.
        localScale_ = Vector3::Scale(worldScale, InverseScale(ps));
    }
    gameObject()->RefreshHierarchyActive();
}

int Transform::GetSiblingIndex() const {
    auto& list = Siblings();
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = Siblings();
    auto it = std::find(list.begin(), list.end(), this);
    list.erase(it);
    // The index counts positions after removal: moving A to 1 in A, B, C gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(Siblings().size()));
}

// Takes the first child matching each name and never backtracks: with two children "A", "A/B"
// looks only in the first. Empty parts are skipped, and an empty path returns this object.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
    }
    return const_cast<Transform*>(t);
}

void Transform::DetachChildren() {
    // Each SetParent removes the last entry from children_, which ends the loop; the children
    // become roots in reverse order.
    while (!children_.empty())
        children_.back()->SetParent(nullptr, true);
}

}  // namespace engine
