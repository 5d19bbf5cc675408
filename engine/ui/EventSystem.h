#pragma once
// Turns pointer input at screen coordinates into UI events. The top-most graphic under the
// pointer that takes raycasts is hit (overlay canvases above world-space ones, then sorting
// order, then draw order: children over parents, later siblings over earlier ones); the event
// goes to the nearest object from there up that handles it. A press and a release on the same
// control make a click; moving a press far enough makes a drag, which cancels the click.
// Input is queued and handled in the Input stage of the next frame. The headless helpers press
// where a player would, through the same hit testing, so a covered control cannot be pressed.
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;
class Component;
class GameObject;
class RectTransform;
class Transform;

class EventSystem {
public:
    static EventSystem& current();

    // How far a press must move, in pixels, before it becomes a drag.
    float pixelDragThreshold = 10;
    // A touch screen: lifting the finger leaves whatever it was over.
    bool touchInput = true;

    // Pointer input as the platform reports it.
    void PointerMove(Vector2 screenPoint);
    void PointerDown(Vector2 screenPoint);
    void PointerUp(Vector2 screenPoint);
    // The pointer left the screen; a press still held is released where it was.
    void PointerLeave();

    // Headless input: a press, a release, both, or a press dragged in steps to another point.
    void PressAt(Vector2 screenPoint) { PointerDown(screenPoint); }
    void ReleaseAt(Vector2 screenPoint) { PointerUp(screenPoint); }
    void ClickAt(Vector2 screenPoint);
    void DragAt(Vector2 from, Vector2 to, int steps = 5);
    // Presses (and releases) at the centre of a control, if the control is what a press there
    // would reach and it can react; true when it is. A control that is covered, hidden or not
    // interactable is not pressed at all and gives false.
    bool Click(const GameObject* control);
    // The same for the object a component (a button, its rectangle) sits on.
    bool Click(const Component* control);
    bool Press(const GameObject* control);
    // Releases at the control's centre (wherever the press was).
    bool Release(const GameObject* control);
    // Whether a press at the control's centre would reach it, and where that centre is.
    bool CanPress(const GameObject* control, Vector2* at = nullptr);

    // The graphic's object a press at this point would hit now, with the hit's details.
    GameObject* RaycastTop(Vector2 screenPoint, RaycastResult* result = nullptr);
    // The object that would take a press at this point.
    GameObject* PressReceiverAt(Vector2 screenPoint);
    // The nearest object from `start` up with a component handling `type`.
    static GameObject* FindHandler(GameObject* start, EventTriggerType type);

    bool IsPointerOverGameObject() const { return !hovered_.empty(); }
    bool isPressed() const { return pressed_; }
    Vector2 pointerPosition() const { return data_.position; }
    const PointerEventData& pointerData() const { return data_; }
    bool hasQueuedInput() const { return !queue_.empty(); }

    // The Input stage: lays out canvases again if the screen changed, then handles the queue.
    static void ProcessFrame();
    void Process();

    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;
    ~EventSystem();

private:
    EventSystem();
    Canvas::ScreenWatch screenWatch_;
    enum class Kind { Move, Down, Up, Leave };
    struct Input {
        Kind kind;
        Vector2 point;
    };
    struct Candidate {
        RaycastResult hit;
        int rank = -1;  // 1 overlay, 0 world space
        int order = 0;
        const Canvas* root = nullptr;
        int sequence = 0;
    };
    struct Walk {
        Vector2 screen;
        Vector3 origin, direction;
        bool overlay;
        Component* camera;
        const Canvas* root;
        int rank;
    };

    void Reset();
    static void Prepare();
    void Queue(Kind kind, Vector2 p);
    void HandleMove(Vector2 p);
    void HandleDown(Vector2 p);
    void HandleUp(Vector2 p);
    void HandleLeave();
    void UpdateHover(GameObject* hit);
    void Dispatch(GameObject* target, EventTriggerType type);
    void Visit(const Transform* t, const Walk& w, int order, bool blocks, bool interactable,
               Candidate& best, int& sequence);
    void OnComponentDestroyed(Component* c);

    std::vector<Input> queue_, processing_;
    std::vector<Canvas*> canvases_;
    std::vector<GameObject*> hovered_, nextHovered_;
    PointerEventData data_;
    bool pressed_ = false;
};

}  // namespace engine
