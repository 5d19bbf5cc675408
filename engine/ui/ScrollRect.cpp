/*
 * Scrolls a content rectangle inside a viewport rectangle by changing the content's anchored
 * position. Load keeps only paths, Awake turns them into pointers, and drag events, Update or the
 * normalised setters then move the content. Measuring happens in the viewport's space: Bounds
 * yields both rectangles, ClampOffset works out the correction and MoveContent applies it. Code
 * that moves the content reads normalizedPosition first and hands it to ClampAndNotify, which
 * compares it with the final position to decide whether onValueChanged fires.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSettings.h"

namespace engine {
namespace {

// Indexed by the MovementType value in Load and Save, so the order must match the enum.
constexpr std::initializer_list<const char*> kMovement = {"Unrestricted", "Elastic", "Clamped"};

// Bounds of a rectangle's world corners seen from another rectangle's space.
Rect BoundsIn(const RectTransform* of, const RectTransform* space) {
    Vector3 w[4];
    of->GetWorldCorners(w);
    // Inverted infinities let the first corner set both ends; going through all four keeps the box
    // right when the content is rotated against the viewport.
    Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (Vector3 c : w) {
        Vector3 p = space->transform()->InverseTransformPoint(c);
        lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y)};
        hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}

// Content smaller than the view behaves as if it were the view's size, placed by its pivot,
// so it cannot be dragged around inside the view.
void Expand(float& lo, float& hi, float viewSize, float pivot) {
    float size = hi - lo;
    if (size >= viewSize) return;
    // The pivot decides which edge stays put: content 0..40 in a view of 100 becomes 0..100 with
    // pivot 0 and -60..40 with pivot 1.
    float centre = (lo + hi) * 0.5f - (viewSize - size) * (pivot - 0.5f);
    lo = centre - viewSize * 0.5f;
    hi = centre + viewSize * 0.5f;
}

// Signed shift that closes a gap at one edge. View 0..100 with content 20..220 gives -20; with
// content -150..50 it gives 50. After Expand the content is at least as long as the view, so
// closing one gap cannot open the other. The tolerance keeps rounding errors from causing a
// correction every frame.
float AxisOffset(float viewLo, float viewHi, float lo, float hi) {
    const float eps = 0.001f;
    if (viewLo - lo < -eps) return viewLo - lo;
    if (viewHi - hi > eps) return viewHi - hi;
    return 0;
}

// View 0..100 over content -50..150 gives 50 / 100 = 0.5. Content no larger than the view has no
// scroll range, so it reports 0 or 1 and a division by zero is avoided.
float Normalized(float viewLo, float viewSize, float lo, float size) {
    if (size <= viewSize) return viewLo > lo ? 1.0f : 0.0f;
    return (viewLo - lo) / (size - viewSize);
}

}  // namespace

void ScrollRect::Awake() {
    RectTransform::Ensure(gameObject());
    auto find = [this](const std::string& path, const char* what) -> RectTransform* {
        if (path.empty()) return nullptr;
        // Every object of a UI tree has a rectangle; one the template left bare gets one.
        GameObject* go = ui_settings::FindPath(transform(), path);
        RectTransform* rt = RectTransform::Ensure(go);
        if (!rt)
            Log::Warning("ScrollRect " + gameObject()->name + ": no " + what + " at \"" + path +
                         "\"");
        return rt;
    };
    // Pointers already set through SetContent or SetViewport win over the loaded paths.
    if (!content_) content_ = find(contentPath_, "content");
    if (!viewport_) viewport_ = find(viewportPath_, "viewport");
}

void ScrollRect::OnDisable() {
    // Update does not clamp while this is set, so a drag cut short by disabling has to end here.
    dragging_ = false;
}

void ScrollRect::SetContent(RectTransform* rt) {
    content_ = rt;
    // Save writes paths, not pointers, so both change together; null empties the path and drops
    // the key.
    contentPath_ = rt ? ui_settings::PathBetween(transform(), rt->transform()) : std::string();
}

RectTransform* ScrollRect::content() const {
    return RectTransform::IsLive(content_) ? content_ : nullptr;
}

RectTransform* ScrollRect::viewport() const {
    return RectTransform::IsLive(viewport_) ? viewport_ : GetComponent<RectTransform>();
}

void ScrollRect::SetViewport(RectTransform* rt) {
    viewport_ = rt;
    viewportPath_ = rt ? ui_settings::PathBetween(transform(), rt->transform()) : std::string();
}

bool ScrollRect::Bounds(Rect& view, Rect& content) const {
    RectTransform* ct = this->content();
    RectTransform* vp = viewport();
    if (!ct || !vp) return false;
    view = vp->rect();
    content = BoundsIn(ct, vp);
    return true;
}

Vector2 ScrollRect::ClampOffset() const {
    RectTransform* ct = this->content();
    if (movementType == MovementType::Unrestricted) return {};
    Rect view, c;
    if (!Bounds(view, c)) return {};
    // Bounds succeeded, so ct is not null here.
    Vector2 pivot = ct->pivot();
    float xl = c.xMin(), xh = c.xMax(), yl = c.yMin(), yh = c.yMax();
    Expand(xl, xh, view.width, pivot.x);
    Expand(yl, yh, view.height, pivot.y);
    Vector2 off;
    if (horizontal) off.x = AxisOffset(view.xMin(), view.xMax(), xl, xh);
    if (vertical) off.y = AxisOffset(view.yMin(), view.yMax(), yl, yh);
    return off;
}

void ScrollRect::MoveContent(Vector2 offset) {
    RectTransform* ct = this->content();
    if (!ct || (offset.x == 0 && offset.y == 0)) return;
    // The offset is in the viewport's space; the content moves in its parent's.
    RectTransform* vp = viewport();
    Vector3 world = vp->transform()->TransformVector({offset.x, offset.y, 0});
    Transform* parent = ct->transform()->parent();
    Vector3 local = parent ? parent->InverseTransformVector(world) : world;
    ct->SetAnchoredPosition(ct->anchoredPosition() + Vector2{local.x, local.y});
}

// `before` must be read before the caller moves anything: a move and its correction then count as
// one change, and a move the clamp fully undoes raises no event.
void ScrollRect::ClampAndNotify(Vector2 before) {
    MoveContent(ClampOffset());
    Vector2 after = normalizedPosition();
    if (!(after == before)) onValueChanged.Invoke(after);
}

Vector2 ScrollRect::normalizedPosition() const {
    Rect view, c;
    if (!Bounds(view, c)) return {};
    return {Normalized(view.xMin(), view.width, c.xMin(), c.width),
            Normalized(view.yMin(), view.height, c.yMin(), c.height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    Rect view, c;
    if (!Bounds(view, c)) return;
    Vector2 before = normalizedPosition();
    Vector2 off;
    // Solves Normalized for the shift. View 0..100, content -50..150 and v.x = 1 give 0 - 100 + 50
    // = -50, which puts the content's right edge on 100.
    if (c.width > view.width) off.x = view.xMin() - v.x * (c.width - view.width) - c.xMin();
    if (c.height > view.height) off.y = view.yMin() - v.y * (c.height - view.height) - c.yMin();
    MoveContent(off);
    ClampAndNotify(before);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    // Passing the current y back makes its shift come out as zero, apart from rounding.
    SetNormalizedPosition({v, normalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetNormalizedPosition({normalizedPosition().x, v});
}

bool ScrollRect::HandlesPointer(EventTriggerType type) const {
    return type == EventTriggerType::BeginDrag || type == EventTriggerType::Drag ||
           type == EventTriggerType::EndDrag;
}

void ScrollRect::OnPointerEvent(EventTriggerType type, PointerEventData& data) {
    RectTransform* ct = this->content();
    if (!ct || !isActiveAndEnabled()) return;
    RectTransform* vp = viewport();
    switch (type) {
        case EventTriggerType::BeginDrag:
            // Measured from the press, so the content follows the finger exactly, the drag
            // threshold included.
            if (!vp->ScreenPointToLocalPoint(data.pressPosition, pointerStart_)) return;
            contentStart_ = ct->anchoredPosition();
            dragging_ = true;
            break;
        case EventTriggerType::Drag: {
            Vector2 local;
            if (!dragging_ || !vp->ScreenPointToLocalPoint(data.position, local)) return;
            // Read before the content returns to its start, or the comparison would be with the
            // drag's start instead of the last event.
            Vector2 before = normalizedPosition();
            Vector2 delta = local - pointerStart_;
            if (!horizontal) delta.x = 0;
            if (!vertical) delta.y = 0;
            // From the start by the whole movement, so rounding does not pile up.
            ct->SetAnchoredPosition(contentStart_);
            MoveContent(delta);
            ClampAndNotify(before);
            break;
        }
        case EventTriggerType::EndDrag:
            dragging_ = false;
            break;
        default:
            break;
    }
}

void ScrollRect::Update() {
    RectTransform* ct = this->content();
    // Drag events do their own clamping, so this covers the time between drags.
    if (dragging_ || !ct || movementType == MovementType::Unrestricted) return;
    Vector2 off = ClampOffset();
    if (off.x != 0 || off.y != 0) {
        Vector2 before = normalizedPosition();
        ClampAndNotify(before);
    }
}

void ScrollRect::Load(const Settings& s) {
    ui_settings::CheckKeys(s, {"content", "viewport", "horizontal", "vertical", "movementType"});
    contentPath_ = s.String("content", "");
    viewportPath_ = s.String("viewport", "");
    horizontal = s.Bool("horizontal", true);
    vertical = s.Bool("vertical", true);
    movementType = static_cast<MovementType>(ui_settings::Enum(s, "movementType", kMovement, 2));
}

void ScrollRect::Save(nlohmann::json& out) const {
    if (!contentPath_.empty()) out["content"] = contentPath_;
    if (!viewportPath_.empty()) out["viewport"] = viewportPath_;
    out["horizontal"] = horizontal;
    out["vertical"] = vertical;
    out["movementType"] = ui_settings::EnumName(kMovement, static_cast<int>(movementType));
}

}  // namespace engine
