#pragma once
// A component that reacts to pointer events implements this beside Component. The event
// system hands each event to the nearest object, from the one hit up through its parents, that
// has a component handling that kind.
#include "engine/ui/PointerEventData.h"

namespace engine {

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool HandlesPointer(EventTriggerType type) const = 0;
    virtual void OnPointerEvent(EventTriggerType type, PointerEventData& data) = 0;
};

}  // namespace engine
