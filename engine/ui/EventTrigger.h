#pragma once
// Listeners for raw pointer events on an object: pressed, released, clicked, entered, left,
// dragged. It takes only the kinds it has entries for, so a trigger that listens for presses
// does not keep drags from a scroll view above it.
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class EventTrigger : public Component, public PointerHandler {
public:
    using Callback = Event<const PointerEventData&>;
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        Callback callback;
    };

    std::vector<Entry> triggers;

    // The entry of a kind, made when there is none.
    Callback& Get(EventTriggerType type);
    void AddListener(EventTriggerType type, Callback::HandlerType handler);
    bool RemoveListener(EventTriggerType type, const Callback::HandlerType& handler);

    bool HandlesPointer(EventTriggerType type) const override;
    void OnPointerEvent(EventTriggerType type, PointerEventData& data) override;

    void Awake() override;
    // "entries": the kinds to make entries for, by name ("PointerDown") or number.
    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;
};

}  // namespace engine
