#pragma once
// The rectangle of a UI object, laid out against its parent's rectangle: anchors (fractions of
// the parent's rectangle), a pivot (a fraction of its own), the pivot's offset from the anchors
// and the size beyond what the anchors give. It sits beside the object's Transform, which keeps
// the placement: moving the Transform moves the rectangle, and when the parent's rectangle
// changes the anchored position is kept, as a layout engine does. Moving to another parent keeps
// the Transform's placement (local or world, as SetParent is asked); the anchored position then
// follows from it.
//
// Rectangles are cached. A rectangle depends on its parent's rectangle and its own anchors, pivot
// and size, so every read used to walk up to the canvas and back (twice per graphic in a hit
// test: a tap over 438 graphics cost 134 µs, most of it in these walks and in the casts of the
// component look-ups on the way; 14.5 µs with the caches below, bench/UiHitTestBench.cpp). Now each
// RectTransform keeps what its last bringing-in-line found, valid while four counts stand still:
// the layout generation (any anchor, pivot or size set to a new value, a canvas laid out, a
// rectangle or canvas made or destroyed), Transform's hierarchy generation (any parent change),
// Component's enabled generation (a canvas's flag decides whether it drives its rectangle) and the
// screen's generation. An unchanged frame reads cached values; after a change the first read of
// each rectangle walks once, and every parent it passes is cached on the way, so a whole tree costs
// one pass. A count for the whole UI rather than dirty flags down a subtree: setters already walk
// their subtree (SyncChildren), and a count makes a re-parent or a screen change need no walk at
// all. Hit testing asks every object for its canvas, group, graphic and filters; those are kept too
// (`parts`), looked up again only after such a component came or went.
#include <nlohmann/json_fwd.hpp>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;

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
    // The same for the components only the hit test's look-ups care about (graphics, groups,
    // filters): no rectangle changes with them.
    static void NotePartsChanged();

    // The object's RectTransform, if it has one; found without a cast where it usually sits.
    static RectTransform* Of(const GameObject* go) {
        if (!go) return nullptr;
        const auto& list = go->components();
        // A UI object's rectangle comes right after its Transform; comparing the exact type
        // there costs a load where a cast through the hierarchy costs a string compare per
        // component.
        if (list.size() > 1) {
            Component* second = list[1].get();
            if (&typeid(*second) == &typeid(RectTransform))
                return static_cast<RectTransform*>(second);
        }
        return go->GetComponent<RectTransform>();
    }

    // What the hit test asks of every object, from its components in order: the first canvas,
    // group and graphic, whether more than one graphic sits there and whether any component
    // filters hits (a RaycastFilter).
    struct Parts {
        Canvas* canvas = nullptr;
        CanvasGroup* group = nullptr;
        Graphic* graphic = nullptr;
        bool manyGraphics = false;
        bool filters = false;
    };
    const Parts& parts() const;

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
    // Whether the ray meets the rectangle: RayToLocalPoint and rect().Contains with one bringing
    // in line, as the hit test asks of every graphic.
    bool RayHitsRect(Vector3 origin, Vector3 direction, bool allowBehind, float& distance) const;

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
    Rect SyncSlow() const;
    // The same down the subtree, after this rectangle changed.
    void SyncChildren() const;
    bool RayToSyncedPoint(Vector3 origin, Vector3 direction, bool allowBehind, Vector2& local,
                          float& distance) const;
    // The own rectangle given the parent's.
    Rect RectIn(const Rect& parent) const;
    Vector2 ParentSize() const;
    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parent) const;
    void PlaceAt(Vector2 anchored) const;
    static void NoteLayoutChanged();

    // Which parent rectangle and own canvas this object has; looked up again only when the
    // parent or the set of UI components changed.
    void RefreshLinks() const;
    mutable RectTransform* parentRect_ = nullptr;
    mutable Canvas* ownCanvas_ = nullptr;
    mutable const Transform* linksParent_ = nullptr;
    mutable unsigned linksGeneration_ = ~0u;
    mutable Parts parts_;
    mutable unsigned partsGeneration_ = ~0u;
    // What the last bringing-in-line found, and the counts it was valid for.
    mutable Rect syncedParent_;
    mutable unsigned syncedLayout_ = 0, syncedHierarchy_ = 0, syncedEnabled_ = 0, syncedScreen_ = 0;
    mutable bool synced_ = false;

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
