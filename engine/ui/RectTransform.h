#pragma once
// The rectangle of a UI object, laid out against its parent's rectangle: anchors (fractions of
// the parent's rectangle), a pivot (a fraction of its own), the pivot's offset from the anchors
// and the size beyond what the anchors give. It sits beside the object's Transform, which keeps
// the placement: moving the Transform moves the rectangle, and when the parent's rectangle
// changes the anchored position is kept, as a layout engine does. Moving to another parent keeps
// the Transform's placement (local or world, as SetParent is asked); the anchored position then
// follows from it.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform();
    ~RectTransform() override;

    // The object's RectTransform, added when it has none.
    static RectTransform* Ensure(GameObject* go);
    // Grows whenever a RectTransform, Canvas or CanvasScaler is made or destroyed, so that
    // cached look-ups of them know to look again.
    static unsigned componentGeneration();
    // Whether a RectTransform at this address still exists (for references held elsewhere).
    static bool IsLive(const RectTransform* rt);
    static void NoteComponentsChanged();

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 sizeDelta() const;
    void SetSizeDelta(Vector2 v);
    // The pivot's offset from the reference point of the anchors, in the parent's units.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    // The lower-left and upper-right corners' offsets from their anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);
    // Gives the rectangle this size along one axis whatever the anchors are, keeping the pivot.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in its own space, relative to the pivot.
    Rect rect() const;
    // The rectangle in the parent's space: placed by the local position and scaled by the local
    // scale (rotation left out).
    Rect rectInParent() const;
    // Corners in order lower-left, upper-left, upper-right, lower-right.
    void GetLocalCorners(Vector3 (&corners)[4]) const;
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    // The bounds of the rectangle in the units of its root canvas's own space.
    Rect canvasRect() const;
    // The bounds on the screen in pixels (origin lower-left); false when the rectangle is on no
    // canvas, or on a world-space canvas whose camera cannot see it.
    bool GetScreenRect(Rect& out) const;
    bool GetScreenCenter(Vector2& out) const;
    // Where a screen point falls in this rectangle's own space, through its canvas (and the
    // canvas's event camera for world space); `distance` is along the ray.
    bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& local,
                                 float* distance = nullptr) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // The same for a ray in world space; rays that run along the plane miss.
    bool RayToLocalPoint(Vector3 origin, Vector3 direction, bool allowBehind, Vector2& local,
                         float& distance) const;

    // The parent's RectTransform, if it has one.
    RectTransform* parentRect() const;
    // The top-most enabled canvas above or on this object.
    Canvas* rootCanvas() const;

    void Awake() override;
    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;

private:
    friend class Canvas;
    // Brings the Transform in line with the parent's rectangle as it is now.
    void Sync() const;
    // The same, giving the parent's rectangle it measured against.
    Rect SyncIn() const;
    // The same down the subtree, after this rectangle changed.
    void SyncChildren() const;
    Vector2 ParentSize() const;
    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parent) const;
    void PlaceAt(Vector2 anchored) const;

    // Which parent rectangle and own canvas this object has; looked up again only when the
    // parent or the set of UI components changed.
    void RefreshLinks() const;
    mutable RectTransform* parentRect_ = nullptr;
    mutable Canvas* ownCanvas_ = nullptr;
    mutable const Transform* linksParent_ = nullptr;
    mutable unsigned linksGeneration_ = ~0u;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    // The anchors' reference point that the Transform's local position was last measured from,
    // and under which parent.
    mutable Vector2 reference_;
    mutable const Transform* referenceParent_ = nullptr;
    mutable bool placed_ = false;
    // An anchored position from a template, applied once the object hangs under its parent.
    mutable bool hasPending_ = false;
    Vector2 pending_;
};

}  // namespace engine
