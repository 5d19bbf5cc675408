/*
 * Collects pointer input in a queue and, once a frame, turns it into hover, press, click and drag
 * events. Process lays the UI out, then takes the queued inputs in order. Down and Up both go
 * through HandleMove first, which runs the hit test and updates the hover chain, so they work from
 * a fresh pointerCurrentRaycast. The press and drag targets chosen on Down stay in data_ until Up,
 * and Dispatch hands that same data to the handlers. The headless helpers only check and queue, so
 * their events come out of the same path.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Reset.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiCamera.h"

namespace engine {
namespace {

// Whether hit A lies in front of hit B. Rank comes first, so an overlay hit at order 0 beats a
// world-space hit at order 100. Distance counts only between different world-space roots; within
// one canvas the later visited graphic wins, whatever the depth. Sequence numbers are unique in a
// raycast, so there are no ties.
bool Better(int rankA, int orderA, const Canvas* rootA, float distA, int seqA, int rankB,
            int orderB, const Canvas* rootB, float distB, int seqB) {
    if (rankA != rankB) return rankA > rankB;
    if (orderA != orderB) return orderA > orderB;
    // Two world-space canvases at the same order: the nearer one is in front.
    if (rankA == 0 && rootA != rootB && distA != distB) return distA < distB;
    return seqA > seqB;
}

// An object counts as within itself.
bool IsWithin(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parentObject())
        if (o == ancestor) return true;
    return false;
}

}  // namespace

EventSystem& EventSystem::current() {
    static EventSystem system;
    // Reset clears the fields and leaves the object standing, so the stage handler and the destroy
    // listener added by the constructor stay registered.
    static ResetHook hook([] { system.Reset(); });
    return system;
}

EventSystem::EventSystem() {
    queue_.reserve(16);
    processing_.reserve(16);
    hovered_.reserve(16);
    nextHovered_.reserve(16);
    // This runs on the first call of current(); until then no input is handled in the Input stage.
    App::AddStageHandler(FrameStage::Input, &EventSystem::ProcessFrame);
    // Objects the pointer holds (pressed, hovered, dragged) may be destroyed under it.
    World::Instance().componentDestroyed.Add(MakeHandler(this, &EventSystem::OnComponentDestroyed));
}

EventSystem::~EventSystem() {
    World::Instance().componentDestroyed.Remove(
        MakeHandler(this, &EventSystem::OnComponentDestroyed));
}

void EventSystem::Reset() {
    queue_.clear();
    processing_.clear();
    hovered_.clear();
    nextHovered_.clear();
    data_ = PointerEventData{};
    pressed_ = false;
    screenWatch_.seen = 0;
    pixelDragThreshold = 10;
    touchInput = true;
}

void EventSystem::OnComponentDestroyed(Component* c) {
    GameObject* go = c->gameObject();
    if (!go || !go->destroyed()) return;
    auto forget = [go](GameObject*& p) {
        if (p == go) p = nullptr;
    };
    forget(data_.pointerPress);
    forget(data_.pointerDrag);
    forget(data_.pointerEnter);
    forget(data_.pointerCurrentRaycast.gameObject);
    forget(data_.pointerPressRaycast.gameObject);
    if (data_.pointerCurrentRaycast.camera == c) data_.pointerCurrentRaycast.camera = nullptr;
    if (data_.pointerPressRaycast.camera == c) data_.pointerPressRaycast.camera = nullptr;
    // A destroyed object just drops out of the hover chain and gets no PointerExit later.
    std::erase(hovered_, go);
    std::erase(nextHovered_, go);
}

void EventSystem::Queue(Kind kind, Vector2 p) {
    queue_.push_back({kind, p});
}

void EventSystem::PointerMove(Vector2 p) {
    Queue(Kind::Move, p);
}
void EventSystem::PointerDown(Vector2 p) {
    Queue(Kind::Down, p);
}
void EventSystem::PointerUp(Vector2 p) {
    Queue(Kind::Up, p);
}
void EventSystem::PointerLeave() {
    Queue(Kind::Leave, {});
}

// Both inputs land in the same queue, so one Process handles the press and the release in turn.
void EventSystem::ClickAt(Vector2 p) {
    PointerDown(p);
    PointerUp(p);
}

void EventSystem::DragAt(Vector2 from, Vector2 to, int steps) {
    // Keeps the division below from being by zero. From (0,0) to (100,0) in 5 steps the moves go
    // to x = 20, 40, 60, 80 and 100; with the default threshold of 10 the first one already starts
    // a drag.
    if (steps < 1) steps = 1;
    PointerDown(from);
    for (int i = 1; i <= steps; ++i)
        PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    PointerUp(to);
}

// Picks the receiver as HandleDown does, PointerDown before PointerClick, so the answer agrees
// with what a real press would do. `at` is filled as soon as the centre is known, so it can be set
// even when the result is false.
bool EventSystem::CanPress(const GameObject* control, Vector2* at) {
    if (!control || control->destroyed() || !control->activeInHierarchy()) return false;
    Prepare();
    auto* rt = control->GetComponent<RectTransform>();
    Vector2 centre;
    if (!rt || !rt->GetScreenCenter(centre)) return false;
    if (at) *at = centre;
    if (auto* s = control->GetComponent<Selectable>();
        s && s->isActiveAndEnabled() && !s->IsInteractable())
        return false;
    RaycastResult r;
    GameObject* hit = RaycastTop(centre, &r);
    if (!hit || !r.interactable) return false;
    GameObject* receiver = FindHandler(hit, EventTriggerType::PointerDown);
    if (!receiver) receiver = FindHandler(hit, EventTriggerType::PointerClick);
    // A control with nothing to react is reached when its own tree is what is hit.
    return receiver ? receiver == control : IsWithin(hit, control);
}

// True means the input is queued, not that the click has happened. The hit test runs again when
// the queue is handled, so a change to the UI in between can still send the press elsewhere.
bool EventSystem::Click(const GameObject* control) {
    Vector2 at;
    if (!CanPress(control, &at)) return false;
    ClickAt(at);
    return true;
}

bool EventSystem::Click(const Component* control) {
    return control && Click(control->gameObject());
}

bool EventSystem::Press(const GameObject* control) {
    Vector2 at;
    if (!CanPress(control, &at)) return false;
    PressAt(at);
    return true;
}

// Asks only for a place to let go: unlike CanPress it does not care whether the control is covered
// or interactable, so one that was disabled while held can still be released.
bool EventSystem::Release(const GameObject* control) {
    if (!control || !control->activeInHierarchy()) return false;
    Prepare();
    auto* rt = control->GetComponent<RectTransform>();
    Vector2 at;
    if (!rt || !rt->GetScreenCenter(at)) return false;
    ReleaseAt(at);
    return true;
}

GameObject* EventSystem::FindHandler(GameObject* start, EventTriggerType type) {
    for (GameObject* o = start; o; o = o->parentObject()) {
        // A skipped object does not end the search; its parents are still asked.
        if (!o->activeInHierarchy() || o->destroyed()) continue;
        for (const auto& c : o->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->HandlesPointer(type))
                return o;
        }
    }
    return nullptr;
}

GameObject* EventSystem::PressReceiverAt(Vector2 p) {
    RaycastResult r;
    GameObject* hit = RaycastTop(p, &r);
    // A hit that is not interactable still covers what lies behind it, so the answer is nobody
    // rather than the next graphic down.
    if (!hit || !r.interactable) return nullptr;
    GameObject* receiver = FindHandler(hit, EventTriggerType::PointerDown);
    return receiver ? receiver : FindHandler(hit, EventTriggerType::PointerClick);
}

// Walks the tree depth first, parents before children, numbering graphics in draw order and
// keeping the front-most hit in `best`. Order, blocks and interactable are passed by value: a
// group or nested canvas changes them for its own subtree and not for its siblings. An inactive
// object ends the walk for everything below it.
void EventSystem::Visit(const Transform* t, const Walk& w, int order, bool blocks,
                        bool interactable, Candidate& best, int& sequence) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy() || go->destroyed()) return;
    // A UI object's look-ups are kept on its rectangle; an object without one is searched.
    const RectTransform* rt = RectTransform::Of(go);
    const RectTransform::Parts* parts = rt ? &rt->parts() : nullptr;
    CanvasGroup* group = parts ? parts->group : go->GetComponent<CanvasGroup>();
    // Under a parent that is not interactable, a child group with interactable set still gives
    // false (false && true); with ignoreParentGroups it gives true.
    if (auto* g = group; g && g->enabled()) {
        if (g->ignoreParentGroups) {
            blocks = g->blocksRaycasts;
            interactable = g->interactable;
        } else {
            blocks = blocks && g->blocksRaycasts;
            interactable = interactable && g->interactable;
        }
    }
    // The root's own order came in as the argument. A nested canvas that overrides sorting
    // replaces it for its subtree: under a root at 0, graphics below a canvas at 5 compare as 5.
    if (auto* cv = parts ? parts->canvas : go->GetComponent<Canvas>();
        cv && cv != w.root && cv->enabled() && cv->overrideSorting)
        order = cv->sortingOrder;
    auto tryGraphic = [&](Graphic* graphic) {
        if (!graphic->raycastTarget || !graphic->isActiveAndEnabled()) return;
        int seq = sequence++;
        RaycastResult r;
        if (!graphic->Raycast(w.screen, w.origin, w.direction, w.overlay, w.camera, r)) return;
        r.interactable = interactable;
        // A rank of -1 means nothing has been hit yet, so the first hit is taken without
        // comparing.
        if (best.rank < 0 || Better(w.rank, order, w.root, r.distance, seq, best.rank, best.order,
                                    best.root, best.hit.distance, best.sequence)) {
            best.hit = r;
            best.rank = w.rank;
            best.order = order;
            best.root = w.root;
            best.sequence = seq;
        }
    };
    // Only this object's graphics are skipped when the pointer passes through. The children are
    // visited all the same, since a group below that ignores its parents can turn blocking on
    // again.
    if (blocks) {
        // The rectangle keeps a single graphic; an object with several, or without a rectangle,
        // has its components searched.
        if (parts && !parts->manyGraphics) {
            if (parts->graphic) tryGraphic(parts->graphic);
        } else {
            for (const auto& c : go->components())
                if (auto* graphic = dynamic_cast<Graphic*>(c.get())) tryGraphic(graphic);
        }
    }
    for (int i = 0; i < t->childCount(); ++i)
        Visit(t->GetChild(i), w, order, blocks, interactable, best, sequence);
}

GameObject* EventSystem::RaycastTop(Vector2 p, RaycastResult* result) {
    Prepare();
    // A copy, since a canvas may be enabled or disabled by code the walk never runs; cheap.
    canvases_ = Canvas::liveCanvases();
    Candidate best;
    // One count runs across all canvases, so between overlay hits of equal order the canvas later
    // in the list wins.
    int sequence = 0;
    for (Canvas* c : canvases_) {
        // Nested canvases are reached by the walk from their root; starting at them too would test
        // their graphics twice.
        if (c->destroyed() || !c->isRootCanvas()) continue;
        Walk w;
        w.screen = p;
        w.root = c;
        w.overlay = c->renderMode() == RenderMode::ScreenSpaceOverlay;
        w.rank = w.overlay ? 1 : 0;
        w.camera = nullptr;
        if (w.overlay) {
            w.origin = {p.x, p.y, 0};
            w.direction = Vector3::forward();
        } else {
            w.camera = c->eventCamera();
            if (!UiCamera::ScreenPointToRay(w.camera, p, w.origin, w.direction)) continue;
        }
        bool interactable = true, blocks = true;
        // The walk starts at the canvas itself, so groups on the objects above it are combined
        // beforehand.
        CanvasGroup::Resolve(c->gameObject()->parentObject(), interactable, blocks);
        Visit(c->transform(), w, c->sortingOrder, blocks, interactable, best, sequence);
    }
    canvases_.clear();
    // The result is written on a miss too, so a caller's old hit does not survive.
    if (result) *result = best.rank < 0 ? RaycastResult{} : best.hit;
    return best.rank < 0 ? nullptr : best.hit.gameObject;
}

// Every enabled component on the target that handles the kind gets the event, not just the first.
// Parents get nothing: finding the right object is the job of FindHandler or the hover chain.
void EventSystem::Dispatch(GameObject* target, EventTriggerType type) {
    if (!target || target->destroyed() || !target->activeInHierarchy()) return;
    // A handler may add components; index.
    for (size_t i = 0; i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c); h && h->HandlesPointer(type))
            h->OnPointerEvent(type, data_);
    }
}

// The chain holds the hit object and all its parents, so a panel stays hovered while the pointer
// moves among its children. Going from A to B inside P turns [A, P] into [B, P]: A gets
// PointerExit, B gets PointerEnter and P gets neither. A null hit leaves everything.
void EventSystem::UpdateHover(GameObject* hit) {
    nextHovered_.clear();
    for (GameObject* o = hit; o; o = o->parentObject())
        nextHovered_.push_back(o);
    // Set before the events go out, so a PointerExit handler already sees the new object here.
    data_.pointerEnter = hit;
    // Leave what is no longer under the pointer, innermost first, then enter what is new.
    for (GameObject* o : hovered_)
        if (std::find(nextHovered_.begin(), nextHovered_.end(), o) == nextHovered_.end())
            Dispatch(o, EventTriggerType::PointerExit);
    for (GameObject* o : nextHovered_)
        if (std::find(hovered_.begin(), hovered_.end(), o) == hovered_.end())
            Dispatch(o, EventTriggerType::PointerEnter);
    // The handlers may have destroyed objects of the new chain; the destroy listener keeps
    // nextHovered_ clean too.
    hovered_.swap(nextHovered_);
    nextHovered_.clear();
}

void EventSystem::HandleMove(Vector2 p) {
    data_.delta = p - data_.position;
    data_.position = p;
    RaycastResult r;
    GameObject* hit = RaycastTop(p, &r);
    data_.pointerCurrentRaycast = r;
    // A control that is not interactable stays in pointerCurrentRaycast but hovers nothing.
    UpdateHover(hit && r.interactable ? hit : nullptr);
    if (!pressed_ || !data_.pointerDrag) return;
    // Measured in a straight line from the press, not along the path. After a press at (100,100),
    // a move to (105,105) is about 7 pixels and does nothing; (106,108) is exactly 10 and starts
    // the drag.
    if (!data_.dragging && Vector2::Distance(p, data_.pressPosition) >= pixelDragThreshold) {
        // Once it drags, the press belongs to the drag: the pressed control lets go unclicked.
        if (data_.pointerPress && data_.pointerPress != data_.pointerDrag) {
            Dispatch(data_.pointerPress, EventTriggerType::PointerUp);
            data_.eligibleForClick = false;
            data_.pointerPress = nullptr;
        }
        data_.dragging = true;
        Dispatch(data_.pointerDrag, EventTriggerType::BeginDrag);
    }
    // The move that starts a drag sends Drag right after BeginDrag.
    if (data_.dragging) Dispatch(data_.pointerDrag, EventTriggerType::Drag);
}

void EventSystem::HandleDown(Vector2 p) {
    // A second press without a release first ends the old one at the last known position, so its
    // target still gets PointerUp.
    if (pressed_) HandleUp(data_.position);
    // pressed_ is still false here, so this move refreshes the hit and the hover without dragging
    // anything.
    HandleMove(p);
    const RaycastResult& r = data_.pointerCurrentRaycast;
    GameObject* start = r.interactable ? r.gameObject : nullptr;
    pressed_ = true;
    data_.pressPosition = p;
    data_.pointerPressRaycast = r;
    data_.delta = {};
    data_.dragging = false;
    data_.eligibleForClick = true;
    GameObject* press = FindHandler(start, EventTriggerType::PointerDown);
    // A control that handles only clicks must be remembered too, or HandleUp would have nothing to
    // match the release against.
    if (!press) press = FindHandler(start, EventTriggerType::PointerClick);
    data_.pointerPress = press;
    // Looked up apart from the press, so a button can take the press while a scroll view above it
    // takes the drag.
    GameObject* drag = FindHandler(start, EventTriggerType::Drag);
    if (!drag) drag = FindHandler(start, EventTriggerType::BeginDrag);
    data_.pointerDrag = drag;
    Dispatch(press, EventTriggerType::PointerDown);
}

void EventSystem::HandleUp(Vector2 p) {
    if (!pressed_) {
        HandleMove(p);
        return;
    }
    // This last move can still start a drag and cancel the click, so pointerPress is read only
    // after it.
    HandleMove(p);
    const RaycastResult& r = data_.pointerCurrentRaycast;
    GameObject* start = r.interactable ? r.gameObject : nullptr;
    GameObject* press = data_.pointerPress;
    Dispatch(press, EventTriggerType::PointerUp);
    GameObject* clickHandler = FindHandler(start, EventTriggerType::PointerClick);
    // The click needs the release to resolve to the object that took the press; letting go
    // elsewhere gives PointerUp alone.
    if (press && press == clickHandler && data_.eligibleForClick) {
        float now = Time::unscaledTime();
        // Clicks less than 0.3 apart count up: after a pause, clicks at 5.0, 5.2 and 5.6 give
        // counts of 1, 2 and 1.
        data_.clickCount = now - data_.clickTime < 0.3f ? data_.clickCount + 1 : 1;
        data_.clickTime = now;
        Dispatch(press, EventTriggerType::PointerClick);
    }
    if (data_.dragging) Dispatch(data_.pointerDrag, EventTriggerType::EndDrag);
    // Cleared after the events, so their handlers can still read the press and drag targets.
    pressed_ = false;
    data_.pointerPress = nullptr;
    data_.pointerDrag = nullptr;
    data_.dragging = false;
    data_.eligibleForClick = false;
    if (touchInput) UpdateHover(nullptr);
}

void EventSystem::HandleLeave() {
    // The held press ends as a normal release at the last position, and can still click there.
    if (pressed_) HandleUp(data_.position);
    UpdateHover(nullptr);
}

void EventSystem::Prepare() {
    // What the pointer hits must be where it will be drawn: screen changes and rows added this
    // frame are laid out first.
    Canvas::RefreshAllIfScreenChanged(current().screenWatch_);
    LayoutGroup::RebuildAll();
}

void EventSystem::Process() {
    // Runs even when no input is waiting, so layout is brought up to date every frame.
    Prepare();
    if (queue_.empty()) return;
    // Input queued by the handlers themselves waits for the next frame.
    processing_.swap(queue_);
    for (const Input& in : processing_) {
        switch (in.kind) {
            case Kind::Move:
                HandleMove(in.point);
                break;
            case Kind::Down:
                HandleDown(in.point);
                break;
            case Kind::Up:
                HandleUp(in.point);
                break;
            case Kind::Leave:
                HandleLeave();
                break;
        }
    }
    // The next swap makes this vector the queue; left full, it would play the old input again.
    processing_.clear();
}

void EventSystem::ProcessFrame() {
    current().Process();
}

}  // namespace engine
