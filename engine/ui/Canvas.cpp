/*
 * Ties a root overlay canvas to the screen and flattens the graphics of the live canvases into one
 * draw order. Setters and screen changes mark the layout dirty and call Sync on the RectTransform,
 * which as a friend can ask DrivesLayout and have ApplyDrivenLayout write the rectangle and
 * Transform. OnEnable and OnDisable keep the shared list that RefreshAllIfScreenChanged and
 * CollectDrawOrder walk. The scaler lookup and the applied layout are cached against generation
 * counters, so they are redone only when a counter moves or the dirty flag is set.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Reset.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSettings.h"

namespace engine {
namespace {

// In the order of RenderMode: Load casts an index into this list to the enum and Save casts back.
constexpr std::initializer_list<const char*> kModes = {"ScreenSpaceOverlay", "WorldSpace"};

std::vector<Canvas*>& Live() {
    static std::vector<Canvas*> live;
    static ResetHook hook([] { live.clear(); });
    return live;
}

}  // namespace

Canvas::Canvas() {
    RectTransform::NoteComponentsChanged();
}

Canvas::~Canvas() {
    RectTransform::NoteComponentsChanged();
}

void Canvas::Awake() {
    RectTransform::Ensure(gameObject());
    RefreshLayout();
}

void Canvas::OnEnable() {
    // A canvas enabled twice is still listed once; a second entry would have its graphics
    // collected twice.
    auto& live = Live();
    if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
}

void Canvas::OnDisable() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

const std::vector<Canvas*>& Canvas::liveCanvases() {
    return Live();
}

void Canvas::OnDestroy() {
    // Besides forgetting the camera, this drops the subscription to the world's event if there is
    // one.
    SetWorldCameraComponent(nullptr);
}

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    RefreshLayout();
}

void Canvas::SetWorldCameraComponent(Component* camera) {
    worldCamera_ = camera;
    // A camera may be destroyed before the canvas that looks through it.
    bool want = camera != nullptr;
    // Subscribes only when going between no camera and some camera; swapping one camera for
    // another keeps the one handler already added.
    if (want == watching_) return;
    auto h = MakeHandler(this, &Canvas::OnComponentDestroyed);
    if (want)
        World::Instance().componentDestroyed.Add(h);
    else
        World::Instance().componentDestroyed.Remove(h);
    watching_ = want;
}

void Canvas::OnComponentDestroyed(Component* c) {
    // The canvas itself going (awake or not) lets go of the world's event too.
    if (c == worldCamera_ || c == this) SetWorldCameraComponent(nullptr);
}

Component* Canvas::eventCamera() const {
    // Render mode and camera are the root's, so a nested canvas's own settings for them have no
    // say here.
    const Canvas* root = rootCanvas();
    if (!root) root = this;
    if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
    return root->worldCamera_ ? root->worldCamera_ : UiCamera::MainCamera();
}

float Canvas::scaleFactor() const {
    if (gameObject()) {
        // A lookup that found no scaler is cached too, as null, until the component generation
        // moves.
        if (scalerGeneration_ != RectTransform::componentGeneration()) {
            scalerGeneration_ = RectTransform::componentGeneration();
            scaler_ = gameObject()->GetComponent<CanvasScaler>();
        }
        if (scaler_ && scaler_->enabled()) return scaler_->ComputeScaleFactor();
    }
    return scaleFactor_;
}

void Canvas::SetScaleFactor(float f) {
    // Zero, negative and NaN factors become 1, as ApplyDrivenLayout divides by the factor.
    scaleFactor_ = f > 0 ? f : 1;
    RefreshLayout();
}

bool Canvas::isRootCanvas() const {
    if (!gameObject()) return true;
    // Disabled canvases don't count, so a canvas whose only canvas ancestors are disabled is a
    // root itself.
    for (const GameObject* o = gameObject()->parentObject(); o; o = o->parentObject())
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    // Each enabled ancestor replaces the last one found, so the outermost wins; with none, the
    // canvas is its own root.
    Canvas* found = const_cast<Canvas*>(this);
    if (!gameObject()) return found;
    for (const GameObject* o = gameObject()->parentObject(); o; o = o->parentObject())
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled()) found = c;
    return found;
}

const Canvas* Canvas::sortingCanvas() const {
    if (overrideSorting || !gameObject()) return this;
    // Stops at the nearest enabled ancestor that overrides sorting or is the root; a plain nested
    // canvas in between is passed over.
    for (const GameObject* o = gameObject()->parentObject(); o; o = o->parentObject())
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled())
            if (c->overrideSorting || c->isRootCanvas()) return c;
    return this;
}

bool Canvas::DrivesLayout() const {
    return enabled() && renderMode_ == RenderMode::ScreenSpaceOverlay && isRootCanvas();
}

void Canvas::ApplyDrivenLayout(RectTransform& rt) const {
    unsigned screenGeneration = UiScreen::generation();
    if (!layoutDirty_ && appliedScreen_ == screenGeneration) return;
    Vector2 screen = UiScreen::Size();
    float s = scaleFactor();
    // Recorded before the Transform is written, so a setter below that led back here would return
    // at the check above.
    layoutDirty_ = false;
    appliedScreen_ = screenGeneration;
    RectTransform::NoteLayoutChanged();
    appliedScale_ = s;
    rt.anchorMin_ = {0, 0};
    rt.anchorMax_ = {0, 0};
    rt.pivot_ = {0.5f, 0.5f};
    // On a 1080 by 1920 screen with a factor of 2 the rectangle is 540 by 960 units, centred at
    // (540, 960) with a scale of 2.
    rt.sizeDelta_ = screen / s;
    // Canvas units become screen pixels through the canvas's own Transform, so an overlay's
    // world space is the screen.
    Transform* t = transform();
    Vector3 centre{screen.x * 0.5f, screen.y * 0.5f, 0};
    if (!(t->position() == centre)) t->SetPosition(centre);
    if (!(t->rotation() == Quaternion())) t->SetRotation(Quaternion());
    Vector3 scale{s, s, s};
    if (!(t->localScale() == scale)) t->SetLocalScale(scale);
}

void Canvas::RefreshLayout() {
    // Marked before the Sync below, or ApplyDrivenLayout would return early while the screen
    // generation is unchanged.
    layoutDirty_ = true;
    RectTransform::NoteLayoutChanged();
    if (!gameObject()) return;
    if (auto* rt = gameObject()->GetComponent<RectTransform>()) {
        rt->Sync();
        rt->SyncChildren();
    }
}

void Canvas::RefreshAllIfScreenChanged(ScreenWatch& watch) {
    // Each watch remembers its own generation, so one caller's refresh doesn't hide the change
    // from another.
    unsigned now = UiScreen::generation();
    if (now == watch.seen) return;
    watch.seen = now;
    // A copy: a layout refresh runs no callbacks today, but the list must not shift under us.
    watch.canvases = Live();
    for (Canvas* c : watch.canvases)
        if (c->DrivesLayout()) c->RefreshLayout();
    watch.canvases.clear();
}

namespace {

using DrawItem = Canvas::DrawOrderScratch::Item;

// Walks depth first, an object's own graphics before its children's. The order is passed by value,
// so an override reaches its own subtree and not the siblings after it.
void CollectFrom(const Transform* t, const Canvas* root, int rank, int order,
                 std::vector<DrawItem>& items) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy() || go->destroyed()) return;
    // The override also covers graphics on the nested canvas's own object. Rank stays the root's,
    // so it can't move between the world-space and overlay groups.
    if (auto* cv = go->GetComponent<Canvas>();
        cv && cv != root && cv->enabled() && cv->overrideSorting)
        order = cv->sortingOrder;
    for (const auto& c : go->components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled())
            items.push_back({rank, order, static_cast<int>(items.size()), g});
    for (int i = 0; i < t->childCount(); ++i)
        CollectFrom(t->GetChild(i), root, rank, order, items);
}

}  // namespace

void Canvas::CollectDrawOrder(std::vector<Graphic*>& out, DrawOrderScratch& scratch) {
    std::vector<DrawItem>& items = scratch.items;
    std::vector<Canvas*>& canvases = scratch.canvases;
    items.clear();
    canvases = Live();
    // Starts from roots only; nested canvases are reached by the walk and would otherwise be
    // collected twice.
    for (Canvas* c : canvases)
        if (!c->destroyed() && c->isRootCanvas())
            CollectFrom(c->transform(), c,
                        c->renderMode() == RenderMode::ScreenSpaceOverlay ? 1 : 0, c->sortingOrder,
                        items);
    // std::sort isn't stable, so the sequence, unique to each item, settles ties in walk order. An
    // overlay of order -1 still comes after a world-space canvas of order 5, because rank is
    // compared first.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });
    // Appends without clearing, so graphics already in the caller's list stay in front.
    for (const DrawItem& d : items)
        out.push_back(d.graphic);
    items.clear();
    canvases.clear();
}

void Canvas::Load(const Settings& s) {
    ui_settings::CheckKeys(s, {"renderMode", "sortingOrder", "overrideSorting", "scaleFactor"});
    renderMode_ = static_cast<RenderMode>(ui_settings::Enum(s, "renderMode", kModes, 0));
    sortingOrder = s.Int("sortingOrder", 0);
    overrideSorting = s.Bool("overrideSorting", false);
    scaleFactor_ = s.Float("scaleFactor", 1);
    // Written as a negation so that NaN is refused as well.
    if (!(scaleFactor_ > 0)) s.Fail("scaleFactor", "must be above 0");
    RectTransform::NoteLayoutChanged();
}

void Canvas::Save(nlohmann::json& out) const {
    out["renderMode"] = ui_settings::EnumName(kModes, static_cast<int>(renderMode_));
    out["sortingOrder"] = sortingOrder;
    out["overrideSorting"] = overrideSorting;
    out["scaleFactor"] = scaleFactor_;
}

}  // namespace engine
