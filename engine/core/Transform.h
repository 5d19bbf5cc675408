#pragma once
// Placement of an object and its place in the hierarchy: position, rotation and scale relative to
// the parent, the parent itself and the ordered children. World placement is cached: a change of
// local values or of the parent marks the object and everything under it stale, and the next
// read recomputes from the nearest fresh ancestor down. Moving a parent costs one walk of its
// subtree (stopping at parts already stale); an unchanged frame reads cached values. A UI tap
// reads the world placement of every graphic under the pointer, and the walk up each parent
// chain per read was part of its cost (196 µs over 438 graphics before the cache; RectTransform.h
// has the rest).
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class Transform : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        MarkStale();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q.normalized();
        MarkStale();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        MarkStale();
    }
    // All three at once, exactly as given (the rotation is not normalised again), as a template
    // or a copy of an object describes them.
    void SetLocalPlacement(Vector3 position, Quaternion rotation, Vector3 scale) {
        localPosition_ = position;
        localRotation_ = rotation;
        localScale_ = scale;
        MarkStale();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) {
        localRotation_ = Quaternion::Euler(e);
        MarkStale();
    }

    Vector3 position() const { return Placed().position; }
    void SetPosition(Vector3 p);
    Quaternion rotation() const { return Placed().rotation; }
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // The world scale, exact for axis-aligned chains, an approximation under rotated parents.
    Vector3 lossyScale() const { return Placed().scale; }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    Vector3 TransformPoint(Vector3 localPoint) const {
        const Placement& w = Placed();
        return w.toWorld * localPoint + w.position;
    }
    Vector3 InverseTransformPoint(Vector3 worldPoint) const {
        const Placement& w = Placed();
        return w.toLocal * worldPoint + w.fromWorld;
    }
    Vector3 TransformDirection(Vector3 localDirection) const { return rotation() * localDirection; }
    Vector3 InverseTransformDirection(Vector3 worldDirection) const {
        return Quaternion::Inverse(rotation()) * worldDirection;
    }
    // A direction with scale applied.
    Vector3 TransformVector(Vector3 localVector) const;
    Vector3 InverseTransformVector(Vector3 worldVector) const;

    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform* target, Vector3 worldUp = Vector3::up()) {
        LookAt(target->position(), worldUp);
    }
    void Translate(Vector3 delta, bool inWorldSpace = false);
    void Rotate(Vector3 eulerDegrees, bool inWorldSpace = false);
    void RotateAround(Vector3 point, Vector3 axis, float angleDeg);

    Transform* parent() const { return parent_; }
    // Moves under a new parent (nullptr: a root). With worldPositionStays the object keeps its
    // world placement; without, it keeps its local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root() const;
    bool IsChildOf(const Transform* other) const;

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const {
        return index >= 0 && index < childCount() ? children_[index] : nullptr;
    }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A child by path of names ("Root/BG/btnClose"); nullptr when any part is missing.
    Transform* Find(std::string_view path) const;
    void DetachChildren();

    // Marks the cached world placement of this object and its subtree stale. The setters do
    // this; code that writes the fields directly (the world hanging a new object under a parent)
    // calls it.
    void MarkStale() {
        if (!stale_) MarkSubtreeStale();
    }
    // Grows whenever any transform changes parent, so caches of what hangs above an object (the
    // UI's rectangles) know to look again.
    static unsigned hierarchyGeneration() { return hierarchyGeneration_; }

private:
    friend class World;
    friend class GameObject;
    // A linear map by its columns.
    struct Linear {
        Vector3 c0, c1, c2;
        Vector3 operator*(Vector3 v) const { return c0 * v.x + c1 * v.y + c2 * v.z; }
        Linear operator*(const Linear& o) const {
            return {*this * o.c0, *this * o.c1, *this * o.c2};
        }
    };
    // The world placement: points go to toWorld * p + position, and back by
    // toLocal * p + fromWorld (the exact inverse where no scale is 0; a 0 scale maps to 0).
    struct Placement {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale{1, 1, 1};
        Linear toWorld{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        Linear toLocal{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        Vector3 fromWorld;
    };
    std::vector<Transform*>& Siblings() const;
    const Placement& Placed() const {
        if (stale_) Refresh();
        return world_;
    }
    void Refresh() const;
    void MarkSubtreeStale();

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // Stale implies every descendant is stale too, so marking stops at a stale object and a
    // refresh only needs its parent fresh.
    mutable bool stale_ = true;
    mutable Placement world_;
    static inline unsigned hierarchyGeneration_ = 0;
};

}  // namespace engine
