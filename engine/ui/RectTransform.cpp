/*
 * Computes UI rectangles from anchors, pivot and size, and keeps each object's Transform in step
 * with its parent's rectangle. The local position is the stored truth: the anchored position is
 * its distance from a remembered reference point. Queries first walk up the parents and move the
 * object if that point has shifted, so even const getters can write to the Transform. Setters that
 * change a rectangle also push the change down to the children. The screen and ray helpers build
 * on these rectangles and on the root canvas's render mode.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiSettings.h"

namespace engine {
namespace {

Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

}  // namespace

namespace {

// One counter serves all instances: a change anywhere makes each of them look up its cached
// components again at its next use.
unsigned& Generation() {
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
    // Moves the counter on so that children drop their cached pointer to this object before they
    // use it again.
    NoteComponentsChanged();
}

bool RectTransform::IsLive(const RectTransform* rt) {
    return rt && Live().count(rt) > 0;
}

unsigned RectTransform::componentGeneration() {
    return Generation();
}

void RectTransform::NoteComponentsChanged() {
    ++Generation();
}

// Spares a component search on every query. The parent is compared as well, because moving an
// object under another parent does not in itself change the counter here.
void RectTransform::RefreshLinks() const {
    const Transform* parent = transform()->parent();
    if (linksGeneration_ == Generation() && linksParent_ == parent) return;
    linksGeneration_ = Generation();
    linksParent_ = parent;
    parentRect_ = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
    ownCanvas_ = gameObject()->GetComponent<Canvas>();
}

RectTransform* RectTransform::Ensure(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = go->GetComponent<RectTransform>()) return rt;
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

// The climb goes on to the top, so the outermost enabled canvas wins over nested ones.
Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (const GameObject* o = gameObject(); o; o = o->parentObject())
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled()) found = c;
    return found;
}

Vector2 RectTransform::ParentSize() const {
    RectTransform* p = parentRect();
    return p ? p->rect().size() : Vector2{};
}

// The pivot picks a point between the two anchors, which is then scaled to the parent. In a 200 by
// 100 parent with a central pivot, anchors both at (0, 1) give (-100, 50); anchors (0, 0) and (1,
// 1) with pivot (0.5, 0.5) give (0, 0).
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

// Brings this object up to date and returns the parent's rectangle, so that rect() need not ask
// for it again. Getting that rectangle syncs the parent first, and so on upwards.
Rect RectTransform::SyncIn() const {
    if (!gameObject()) return {};
    RefreshLinks();
    // A canvas that drives its own layout ignores the parent. The empty rectangle returned makes
    // rect() use sizeDelta alone, and a pending position is dropped.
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
        // A position given before there was a place to measure from is applied now, against the
        // new reference.
        if (hasPending_) {
            hasPending_ = false;
            PlaceAt(pending_);
        }
        return parent;
    }
    if (!(ref == reference_)) {
        Vector3 p = t->localPosition();
        // Moving by the difference keeps the anchored position, including changes made directly on
        // the Transform. If a 200 wide parent with a central pivot grows to 300, a child anchored
        // to its right edge has its reference go from 100 to 150 and moves by 50.
        t->SetLocalPosition({p.x + ref.x - reference_.x, p.y + ref.y - reference_.y, p.z});
        reference_ = ref;
    }
    return parent;
}

// Updates the subtree at once, so code that reads a child's Transform directly finds it in place.
// The walk stops at a child that has no RectTransform.
void RectTransform::SyncChildren() const {
    if (!gameObject()) return;
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (auto* rt = t->GetChild(i)->gameObject()->GetComponent<RectTransform>()) {
            rt->Sync();
            rt->SyncChildren();
        }
}

void RectTransform::PlaceAt(Vector2 anchored) const {
    Transform* t = transform();
    Vector3 p = t->localPosition();
    t->SetLocalPosition({reference_.x + anchored.x, reference_.y + anchored.y, p.z});
}

Vector2 RectTransform::sizeDelta() const {
    Sync();
    return sizeDelta_;
}

Vector2 RectTransform::anchoredPosition() const {
    if (!gameObject()) return hasPending_ ? pending_ : Vector2{};
    Sync();
    Vector3 p = transform()->localPosition();
    return Vector2{p.x, p.y} - reference_;
}

// Before there is an object the value waits in `pending_`. Children need no sync afterwards: their
// positions are local, and moving this object leaves its rectangle the same.
void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (!gameObject()) {
        pending_ = v;
        hasPending_ = true;
        return;
    }
    Sync();
    PlaceAt(v);
}

void RectTransform::SetAnchorMin(Vector2 v) {
    // Read before the anchor changes, since it is measured from the old reference. In a 200 wide
    // parent with central pivots, moving the left anchor from 0.5 to 0 takes the reference from 0
    // to -50, so an object at anchored x = 10 goes from local 10 to -40. SetAnchorMax and SetPivot
    // work the same way.
    Vector2 a = anchoredPosition();
    anchorMin_ = v;
    if (!gameObject()) return;
    reference_ = AnchorReference(ParentRect());
    PlaceAt(a);
    SyncChildren();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Vector2 a = anchoredPosition();
    anchorMax_ = v;
    if (!gameObject()) return;
    reference_ = AnchorReference(ParentRect());
    PlaceAt(a);
    SyncChildren();
}

void RectTransform::SetPivot(Vector2 v) {
    Vector2 a = anchoredPosition();
    pivot_ = v;
    if (!gameObject()) return;
    reference_ = AnchorReference(ParentRect());
    PlaceAt(a);
    SyncChildren();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Sync();
    sizeDelta_ = v;
    SyncChildren();
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Mul(sizeDelta(), pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(sizeDelta(), Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    Vector2 a = anchoredPosition();
    sizeDelta_ -= offset;
    SetAnchoredPosition(a + Mul(offset, Vector2::one() - pivot_));
    SyncChildren();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    Vector2 a = anchoredPosition();
    sizeDelta_ += offset;
    SetAnchoredPosition(a + Mul(offset, pivot_));
    // Needed because SetAnchoredPosition does not reach the children, and the size has changed
    // under them.
    SyncChildren();
}

// Takes off the part of the size that the anchors already give. Stretched over a 200 wide parent,
// a width of 150 needs sizeDelta.x = -50; with both anchors on one point it is simply 150.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 parent = ParentSize();
    Vector2 d = sizeDelta();
    if (axis == Axis::Horizontal)
        d.x = size - parent.x * (anchorMax_.x - anchorMin_.x);
    else
        d.y = size - parent.y * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(d);
}

// The result is in local space with the pivot at the origin. A 200 wide parent, anchors 0 to 1,
// sizeDelta -20 and pivot 0.5 give a width of 180 starting at x = -90.
Rect RectTransform::rect() const {
    Rect parent = SyncIn();
    Vector2 size = Mul(parent.size(), anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::rectInParent() const {
    Rect r = rect();
    if (!gameObject()) return r;
    Vector3 p = transform()->localPosition();
    Vector3 s = transform()->localScale();
    Vector2 a{p.x + r.xMin() * s.x, p.y + r.yMin() * s.y};
    Vector2 b{p.x + r.xMax() * s.x, p.y + r.yMax() * s.y};
    // A negative scale swaps the corners, so they are sorted again. Rotation is not taken into
    // account.
    return Rect::MinMax({std::fmin(a.x, b.x), std::fmin(a.y, b.y)},
                        {std::fmax(a.x, b.x), std::fmax(a.y, b.y)});
}

// The corners run clockwise from the lower left, with y pointing up.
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

// Gives the upright box around the corners, so a rotated rectangle yields a larger one. It is in
// the root canvas's space, or in world space when there is no canvas.
Rect RectTransform::canvasRect() const {
    Canvas* canvas = rootCanvas();
    Vector3 w[4];
    GetWorldCorners(w);
    Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (Vector3 c : w) {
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
        // Outside world space, world x and y serve as screen pixels directly. In world space, one
        // corner that cannot be projected fails the whole call and leaves `out` alone.
        Vector2 s{c.x, c.y};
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
    // The rectangle's centre, not the pivot: a 100 by 40 rectangle with its pivot at (0, 0) has it
    // at (50, 20).
    Vector2 c = rect().center();
    Vector3 w = transform()->TransformPoint({c.x, c.y, 0});
    if (canvas->renderMode() == RenderMode::WorldSpace)
        return UiCamera::WorldToScreenPoint(canvas->eventCamera(), w, out);
    out = {w.x, w.y};
    return true;
}

// Meets the ray with the plane through the object's position. It does not test the rectangle's
// edges; callers do that with rect().
bool RectTransform::RayToLocalPoint(Vector3 origin, Vector3 direction, bool allowBehind,
                                    Vector2& local, float& distance) const {
    if (!gameObject()) return false;
    Sync();
    Transform* t = transform();
    Vector3 normal = t->forward();
    float denom = Vector3::Dot(direction, normal);
    // A ray almost parallel to the plane has no usable crossing, and dividing by so small a number
    // would throw the point far away.
    if (std::fabs(denom) < 1e-6f) return false;
    // Counted in lengths of `direction`, so it is a true distance only when that is a unit vector.
    // A negative value lies behind the origin.
    float d = Vector3::Dot(t->position() - origin, normal) / denom;
    if (!allowBehind && d < 0) return false;
    Vector3 p = t->InverseTransformPoint(origin + direction * d);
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
    if (overlay) {
        origin = {screenPoint.x, screenPoint.y, 0};
        direction = Vector3::forward();
    } else if (!UiCamera::ScreenPointToRay(canvas->eventCamera(), screenPoint, origin, direction)) {
        return false;
    }
    float d = 0;
    // An overlay's ray starts at z = 0, so an element at z = -5 is met at d = -5; allowing hits
    // behind the origin keeps it within reach.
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
    anchorMin_ = s.Vec2("anchorMin", anchorMin_);
    anchorMax_ = s.Vec2("anchorMax", anchorMax_);
    pivot_ = s.Vec2("pivot", pivot_);
    sizeDelta_ = s.Vec2("sizeDelta", sizeDelta_);
    if (s.Has("anchoredPosition")) {
        // Held back until SyncIn takes a reference from the parent, as a position means nothing
        // without one.
        pending_ = s.Vec2("anchoredPosition");
        hasPending_ = true;
    }
    // Offsets are the stretched form of the same numbers: they give size and position together.
    if (s.Has("offsetMin") || s.Has("offsetMax")) {
        if (s.Has("sizeDelta") || s.Has("anchoredPosition"))
            s.Fail("give either offsetMin/offsetMax or sizeDelta/anchoredPosition, not both");
        Vector2 lo = s.Vec2("offsetMin"), hi = s.Vec2("offsetMax");
        sizeDelta_ = hi - lo;
        // For offsets of 10 and -10 with pivot 0.5, the size is -20 and the position 10 - 10 = 0,
        // which is a margin of 10 on both sides when stretched.
        pending_ = lo + Mul(sizeDelta_, pivot_);
        hasPending_ = true;
    }
}

// Offsets are not written, since size and position already carry them and Load refuses the two
// forms together.
void RectTransform::Save(nlohmann::json& out) const {
    ui_settings::Put(out, "anchorMin", anchorMin_);
    ui_settings::Put(out, "anchorMax", anchorMax_);
    ui_settings::Put(out, "pivot", pivot_);
    ui_settings::Put(out, "anchoredPosition", anchoredPosition());
    ui_settings::Put(out, "sizeDelta", sizeDelta());
}

}  // namespace engine
