#pragma once
// What a pointer event tells its receivers: where the pointer is and was pressed, what it hit,
// and which objects hold the press, the hover and the drag.
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class GameObject;
class Component;

// The kinds of pointer event, in the order templates number them.
enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    BeginDrag,
    Drag,
    EndDrag,
};

struct RaycastResult {
    GameObject* gameObject = nullptr;  // the graphic's object that was hit
    Vector3 worldPosition;
    float distance = 0;
    Component* camera = nullptr;  // the event camera of a world-space hit
    bool interactable = true;     // false inside a group that is not interactable
};

struct PointerEventData {
    Vector2 position;       // screen pixels, origin lower-left
    Vector2 delta;          // movement since the previous event
    Vector2 pressPosition;  // where the current press began
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    GameObject* pointerEnter = nullptr;  // the object under the pointer
    GameObject* pointerPress = nullptr;  // the object that took the press
    GameObject* pointerDrag = nullptr;   // the object that takes the drag
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    float clickTime = 0;  // unscaled time of the last click
};

}  // namespace engine
