#pragma once
// A control that runs its listeners when clicked: pressed and released on it.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Event<> onClick;

    bool HandlesPointer(EventTriggerType type) const override;
    void OnPointerEvent(EventTriggerType type, PointerEventData& data) override;

    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;
};

}  // namespace engine
