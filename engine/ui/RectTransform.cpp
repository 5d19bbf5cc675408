/*
 * Computes UI rectangles on demand and keeps each Transform's local position in step with its
 * anchors. A read such as rect() goes through SyncIn(), which returns the cached parent rectangle
 * or calls SyncSlow(); that asks the parent for its rectangle, so the chain is brought in line
 * from the top down. Setters move the layout count, re-place the object and then walk the subtree.
 * The anchored position is not stored once an object is attached: it is the local position minus
 * reference_, so reference_ has to be current before either is used.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSettings.h"

namespace engine {
namespace {

Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

}  // namespace

namespace {

// Counts changes to the set of UI components. Cached look-ups start at ~0u, so the first one
// misses while this is still 0.
unsigned& Generation() {
    static unsigned generation = 0;
    return generation;
}

// Kept apart from Generation() so that a graphic or filter coming or going does not make every
// rectangle be worked out again.
unsigned& LayoutGeneration() {
    static unsigned generation = 0;
    return generation;
}

std::unordered_set<const RectTransform*>& Live() {
    static std::unordered_set<const RectTransform*> live;
    return live;
}

}  // namespace

RectTransform::RectTransform() {
    Live().insert(this);
    NoteComponentsChanged();
}

RectTransform::~RectTransform() {
    Live().erase(this);
    NoteComponentsChanged();
}

// Looks the address up without dereferencing it, so a dangling pointer may be passed. A newer
// rectangle at the same address also counts as live.
bool RectTransform::IsLive(const RectTransform* rt) {
    return rt && Live().count(rt) > 0;
}

unsigned RectTransform::componentGeneration() {
    return Generation();
}

void RectTransform::NoteComponentsChanged() {
    ++Generation();
    ++LayoutGeneration();
}

void RectTransform::NotePartsChanged() {
    ++Generation();
}

void RectTransform::NoteLayoutChanged() {
    ++LayoutGeneration();
}

const RectTransform::Parts& RectTransform::parts() const {
    if (partsGeneration_ == Generation()) return parts_;
    // Stamped before the scan, so the result, even an empty one, stands until the count moves.
    partsGeneration_ = Generation();
    parts_ = Parts{};
    if (!gameObject()) return parts_;
    for (const auto& c : gameObject()->components()) {
        Component* p = c.get();
        if (!parts_.canvas) parts_.canvas = dynamic_cast<Canvas*>(p);
        if (!parts_.group) parts_.group = dynamic_cast<CanvasGroup*>(p);
        // The checks are independent because one component can fill several roles, such as a
        // graphic that also filters hits. Only the first graphic is kept; a second one just sets
        // manyGraphics.
        if (auto* g = dynamic_cast<Graphic*>(p)) {
            if (parts_.graphic)
                parts_.manyGraphics = true;
            else
                parts_.graphic = g;
        }
        if (dynamic_cast<const RaycastFilter*>(p)) parts_.filters = true;
    }
    return parts_;
}

// Needs an attached object, which callers check first. The parent is compared as well as the
// count, because a re-parent does not move Generation(). Only the immediate parent is looked at,
// so a plain object in between leaves parentRect_ null.
void RectTransform::RefreshLinks() const {
    const Transform* parent = transform()->parent();
    if (linksGeneration_ == Generation() && linksParent_ == parent) return;
    linksGeneration_ = Generation();
    linksParent_ = parent;
    parentRect_ = parent ? Of(parent->gameObject()) : nullptr;
    ownCanvas_ = gameObject()->GetComponent<Canvas>();
}

RectTransform* RectTransform::Ensure(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = Of(go)) return rt;
    return go->AddComponent<RectTransform>();
}

void RectTransform::Awake() {
    Sync();
}

RectTransform* RectTransform::parentRect() const {
    if (!gameObject()) return nullptr;
    RefreshLinks();
    return parentRect_;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    // The walk does not stop at the first canvas: each enabled one further up replaces the last,
    // so the outermost wins.
    for (const GameObject* o = gameObject(); o; o = o->parentObject())
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled()) found = c;
    return found;
}

Vector2 RectTransform::ParentSize() const {
    RectTransform* p = parentRect();
    return p ? p->rect().size() : Vector2{};
}

// Interpolates between the anchors by the pivot. In a parent rectangle {-200, -150, 400, 300},
// both anchors at (0, 1) give (-200, 150), while anchors stretched from 0 to 1 with a centred
// pivot give (0, 0).
Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    Vector2 anchor = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
    return parent.min() + Mul(parent.size(), anchor);
}

Rect RectTransform::ParentRect() const {
    RectTransform* p = parentRect();
    return p ? p->rect() : Rect{};
}

void RectTransform::Sync() const {
    SyncIn();
}

// Moving the Transform itself does not invalidate this cache, because what is kept depends on the
// parent's side and the anchors; anchoredPosition() reads the local position afresh.
Rect RectTransform::SyncIn() const {
    if (!gameObject()) return {};
    Transform* t = transform();
    // Nothing a rectangle depends on changed since the last time: what it found still holds.
    // Whether a canvas drives its own rectangle follows its and its parents' enabled flags, which
    // can change without a word to the canvas (on an inactive object), hence the enabled count.
    if (synced_ && syncedLayout_ == LayoutGeneration() &&
        syncedHierarchy_ == Transform::hierarchyGeneration() && t->parent() == referenceParent_ &&
        syncedEnabled_ == Component::enabledGeneration() && syncedScreen_ == UiScreen::generation())
        return syncedParent_;
    Rect parent = SyncSlow();
    // The counts as they stand now: a canvas laid out further up counted itself before the
    // parent's rectangle was read.
    syncedParent_ = parent;
    syncedLayout_ = LayoutGeneration();
    syncedHierarchy_ = Transform::hierarchyGeneration();
    syncedEnabled_ = Component::enabledGeneration();
    syncedScreen_ = UiScreen::generation();
    synced_ = true;
    return parent;
}

Rect RectTransform::SyncSlow() const {
    RefreshLinks();
    // A canvas that drives its rectangle overrides the anchors. The zero reference makes the
    // anchored position equal the local position, the empty parent rectangle makes the size plain
    // sizeDelta_, and a waiting template position is dropped.
    if (Canvas* c = ownCanvas_; c && c->DrivesLayout()) {
        c->ApplyDrivenLayout(const_cast<RectTransform&>(*this));
        placed_ = true;
        referenceParent_ = transform()->parent();
        reference_ = {};
        hasPending_ = false;
        return {};
    }
    // The parent's rectangle is asked for once: every query walks up the chain, and asking twice
    // per level would double the cost with each level.
    Rect parent = ParentRect();
    Vector2 ref = AnchorReference(parent);
    Transform* t = transform();
    if (!placed_ || t->parent() != referenceParent_) {
        // A new parent keeps the local position, as SetParent promises; only a change of the
        // same parent's rectangle moves the object with its anchors.
        placed_ = true;
        referenceParent_ = t->parent();
        reference_ = ref;
        // PlaceAt() measures from reference_, so the pending position can be applied only after
        // the line above has set it.
        if (hasPending_) {
            hasPending_ = false;
            PlaceAt(pending_);
        }
        return parent;
    }
    // Moving by the difference keeps the anchored position. With a centred parent widened from 400
    // to 600 and an anchor at its right edge, the reference goes from 200 to 300 and the object
    // moves 100.
    if (!(ref == reference_)) {
        Vector3 p = t->localPosition();
        t->SetLocalPosition({p.x + ref.x - reference_.x, p.y + ref.y - reference_.y, p.z});
        reference_ = ref;
    }
    return parent;
}

// Parents are synced before their children, so direct reads of the children's Transforms see the
// new places. The walk stops at a child without a RectTransform; rectangles below it catch up when
// they are next read.
void RectTransform::SyncChildren() const {
    if (!gameObject()) return;
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (auto* rt = Of(t->GetChild(i)->gameObject())) {
            rt->Sync();
            rt->SyncChildren();
        }
}

// Expects reference_ to be current; depth is left as it was.
void RectTransform::PlaceAt(Vector2 anchored) const {
    Transform* t = transform();
    Vector3 p = t->localPosition();
    t->SetLocalPosition({reference_.x + anchored.x, reference_.y + anchored.y, p.z});
}

Vector2 RectTransform::sizeDelta() const {
    // A driving canvas is handed this rectangle to change during the sync, so the size is read
    // afterwards.
    Sync();
    return sizeDelta_;
}

Vector2 RectTransform::anchoredPosition() const {
    if (!gameObject()) return hasPending_ ? pending_ : Vector2{};
    Sync();
    Vector3 p = transform()->localPosition();
    return Vector2{p.x, p.y} - reference_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (!gameObject()) {
        pending_ = v;
        hasPending_ = true;
        return;
    }
    // Besides refreshing reference_, this uses up any pending template position, which would
    // otherwise be applied by a later sync and overwrite v.
    Sync();
    PlaceAt(v);
}

void RectTransform::SetAnchorMin(Vector2 v) {
    // Read before the anchor changes, because the offset is kept while the reference moves. In a
    // centred parent 400 wide, lowering the x anchor from 0.5 to 0 with a centred pivot moves the
    // reference from 0 to -100, and the object follows it.
    Vector2 a = anchoredPosition();
    if (!(anchorMin_ == v)) NoteLayoutChanged();
    anchorMin_ = v;
    if (!gameObject()) return;
    // Updated together with the position, so the next sync sees no difference and does not move
    // the object a second time.
    reference_ = AnchorReference(ParentRect());
    PlaceAt(a);
    SyncChildren();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Vector2 a = anchoredPosition();
    if (!(anchorMax_ == v)) NoteLayoutChanged();
    anchorMax_ = v;
    if (!gameObject()) return;
    reference_ = AnchorReference(ParentRect());
    PlaceAt(a);
    SyncChildren();
}

// Keeping the anchored position means the rectangle shifts around its pivot: at width 100, going
// from pivot 0.5 to 0 turns x from -50..50 into 0..100. On stretched anchors the reference moves
// too.
void RectTransform::SetPivot(Vector2 v) {
    Vector2 a = anchoredPosition();
    if (!(pivot_ == v)) NoteLayoutChanged();
    pivot_ = v;
    if (!gameObject()) return;
    reference_ = AnchorReference(ParentRect());
    PlaceAt(a);
    SyncChildren();
}

// The size plays no part in the anchor reference, so this object's Transform stays put and only
// the children need bringing in line.
void RectTransform::SetSizeDelta(Vector2 v) {
    Sync();
    if (!(sizeDelta_ == v)) NoteLayoutChanged();
    sizeDelta_ = v;
    SyncChildren();
}

// With anchored position (10, 20), sizeDelta (100, 40) and a centred pivot, offsetMin is (-40, 0)
// and offsetMax is (60, 40).
Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Mul(sizeDelta(), pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(sizeDelta(), Vector2::one() - pivot_);
}

// Moves one corner and leaves the opposite one fixed. From x offsets -40 and 60, setting the
// minimum to -20 gives offset 20, size 80 and position 10 + 20 * 0.5 = 20, so the maximum is still
// 60. Both old values must be read before sizeDelta_ changes.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    Vector2 a = anchoredPosition();
    NoteLayoutChanged();
    sizeDelta_ -= offset;
    SetAnchoredPosition(a + Mul(offset, Vector2::one() - pivot_));
    SyncChildren();
}

// The mirror case: the position moves by the pivot's share of the offset, which keeps the minimum
// corner where it was.
void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    Vector2 a = anchoredPosition();
    NoteLayoutChanged();
    sizeDelta_ += offset;
    SetAnchoredPosition(a + Mul(offset, pivot_));
    SyncChildren();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 parent = ParentSize();
    Vector2 d = sizeDelta();
    if (axis == Axis::Horizontal)
        d.x = size - parent.x * (anchorMax_.x - anchorMin_.x);
    else
        d.y = size - parent.y * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(d);
}

Rect RectTransform::rect() const {
    return RectIn(SyncIn());
}

// The pivot is the origin: size 300x100 with pivot (0.5, 0) gives {-150, 0, 300, 100}. A sizeDelta
// more negative than the anchor span gives a negative size, and Contains() then accepts no point.
Rect RectTransform::RectIn(const Rect& parent) const {
    Vector2 size = Mul(parent.size(), anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::rectInParent() const {
    // Also brings the Transform in line, so it has to come before the local position is read.
    Rect r = rect();
    if (!gameObject()) return r;
    Vector3 p = transform()->localPosition();
    Vector3 s = transform()->localScale();
    Vector2 a{p.x + r.xMin() * s.x, p.y + r.yMin() * s.y};
    Vector2 b{p.x + r.xMax() * s.x, p.y + r.yMax() * s.y};
    // A negative scale swaps the corners, so they are put in order again.
    return Rect::MinMax({std::fmin(a.x, b.x), std::fmin(a.y, b.y)},
                        {std::fmax(a.x, b.x), std::fmax(a.y, b.y)});
}

void RectTransform::GetLocalCorners(Vector3 (&corners)[4]) const {
    Rect r = rect();
    corners[0] = {r.xMin(), r.yMin(), 0};
    corners[1] = {r.xMin(), r.yMax(), 0};
    corners[2] = {r.xMax(), r.yMax(), 0};
    corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    GetLocalCorners(corners);
    if (!gameObject()) return;
    for (Vector3& c : corners)
        c = transform()->TransformPoint(c);
}

Rect RectTransform::canvasRect() const {
    Canvas* canvas = rootCanvas();
    Vector3 w[4];
    GetWorldCorners(w);
    Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (Vector3 c : w) {
        // Without an enabled canvas the bounds stay in world units.
        if (canvas) c = canvas->transform()->InverseTransformPoint(c);
        lo = {std::fmin(lo.x, c.x), std::fmin(lo.y, c.y)};
        hi = {std::fmax(hi.x, c.x), std::fmax(hi.y, c.y)};
    }
    return Rect::MinMax(lo, hi);
}

bool RectTransform::GetScreenRect(Rect& out) const {
    Canvas* canvas = rootCanvas();
    if (!canvas) return false;
    Vector3 w[4];
    GetWorldCorners(w);
    Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (Vector3 c : w) {
        Vector2 s{c.x, c.y};
        // On canvases that are not in world space, world x and y are taken as pixels directly. One
        // corner that cannot be projected fails the whole call, and out is left untouched.
        if (canvas->renderMode() == RenderMode::WorldSpace &&
            !UiCamera::WorldToScreenPoint(canvas->eventCamera(), c, s))
            return false;
        lo = {std::fmin(lo.x, s.x), std::fmin(lo.y, s.y)};
        hi = {std::fmax(hi.x, s.x), std::fmax(hi.y, s.y)};
    }
    out = Rect::MinMax(lo, hi);
    return true;
}

bool RectTransform::GetScreenCenter(Vector2& out) const {
    Canvas* canvas = rootCanvas();
    if (!canvas) return false;
    // The centre is not the Transform's position unless the pivot is (0.5, 0.5).
    Vector2 c = rect().center();
    Vector3 w = transform()->TransformPoint({c.x, c.y, 0});
    if (canvas->renderMode() == RenderMode::WorldSpace)
        return UiCamera::WorldToScreenPoint(canvas->eventCamera(), w, out);
    out = {w.x, w.y};
    return true;
}

bool RectTransform::RayToLocalPoint(Vector3 origin, Vector3 direction, bool allowBehind,
                                    Vector2& local, float& distance) const {
    if (!gameObject()) return false;
    Sync();
    return RayToSyncedPoint(origin, direction, allowBehind, local, distance);
}

bool RectTransform::RayHitsRect(Vector3 origin, Vector3 direction, bool allowBehind,
                                float& distance) const {
    if (!gameObject()) return false;
    Rect parent = SyncIn();
    Vector2 local;
    if (!RayToSyncedPoint(origin, direction, allowBehind, local, distance)) return false;
    return RectIn(parent).Contains(local);
}

// Callers sync first; this only intersects. For a plane 50 ahead, a unit direction gives distance
// 50 and one of length 2 gives 25, so distance counts lengths of direction. Both outputs are
// written only on success.
bool RectTransform::RayToSyncedPoint(Vector3 origin, Vector3 direction, bool allowBehind,
                                     Vector2& local, float& distance) const {
    Transform* t = transform();
    Vector3 normal = t->forward();
    float denom = Vector3::Dot(direction, normal);
    // A ray nearly parallel to the plane would divide by almost zero.
    if (std::fabs(denom) < 1e-6f) return false;
    float d = Vector3::Dot(t->position() - origin, normal) / denom;
    if (!allowBehind && d < 0) return false;
    Vector3 p = t->InverseTransformPoint(origin + direction * d);
    // An object scaled to zero can yield infinite or undefined coordinates, which are treated as a
    // miss.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    local = {p.x, p.y};
    distance = d;
    return true;
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& local,
                                            float* distance) const {
    Canvas* canvas = rootCanvas();
    if (!canvas) return false;
    Vector3 origin, direction;
    bool overlay = canvas->renderMode() == RenderMode::ScreenSpaceOverlay;
    // An overlay's ray starts at z = 0 in pixel coordinates, and a graphic may sit at negative z,
    // so hits behind the origin are allowed there but not for a camera.
    if (overlay) {
        origin = {screenPoint.x, screenPoint.y, 0};
        direction = Vector3::forward();
    } else if (!UiCamera::ScreenPointToRay(canvas->eventCamera(), screenPoint, origin, direction)) {
        return false;
    }
    float d = 0;
    if (!RayToLocalPoint(origin, direction, overlay, local, d)) return false;
    if (distance) *distance = d;
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

void RectTransform::Load(const Settings& s) {
    ui_settings::CheckKeys(s, {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta",
                               "offsetMin", "offsetMax"});
    // The fields below are written directly rather than through setters, so the count is moved
    // here once.
    NoteLayoutChanged();
    anchorMin_ = s.Vec2("anchorMin", anchorMin_);
    anchorMax_ = s.Vec2("anchorMax", anchorMax_);
    pivot_ = s.Vec2("pivot", pivot_);
    sizeDelta_ = s.Vec2("sizeDelta", sizeDelta_);
    if (s.Has("anchoredPosition")) {
        // Held back because the local position depends on the parent's rectangle, which is read
        // during a sync.
        pending_ = s.Vec2("anchoredPosition");
        hasPending_ = true;
    }
    // Offsets are the stretched form of the same numbers: they give size and position together.
    if (s.Has("offsetMin") || s.Has("offsetMax")) {
        if (s.Has("sizeDelta") || s.Has("anchoredPosition"))
            s.Fail("give either offsetMin/offsetMax or sizeDelta/anchoredPosition, not both");
        // Offsets (10, 20) and (-10, -20) give sizeDelta (-20, -40) and, with a centred pivot,
        // position (0, 0): an inset of 10 and 20 on stretched anchors.
        Vector2 lo = s.Vec2("offsetMin"), hi = s.Vec2("offsetMax");
        sizeDelta_ = hi - lo;
        pending_ = lo + Mul(sizeDelta_, pivot_);
        hasPending_ = true;
    }
}

// Position and size go through the syncing getters, so a move made on the Transform is saved too.
// Offsets are written in their equivalent size and position form.
void RectTransform::Save(nlohmann::json& out) const {
    ui_settings::Put(out, "anchorMin", anchorMin_);
    ui_settings::Put(out, "anchorMax", anchorMax_);
    ui_settings::Put(out, "pivot", pivot_);
    ui_settings::Put(out, "anchoredPosition", anchoredPosition());
    ui_settings::Put(out, "sizeDelta", sizeDelta());
}

}  // namespace engine
