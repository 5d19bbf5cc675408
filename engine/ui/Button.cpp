/*
 * Adds clicking to Selectable: the base handles the event first, then a click invokes the
 * listeners.
 */
#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>

#include "engine/ui/UiSettings.h"

namespace engine {

bool Button::HandlesPointer(EventTriggerType type) const {
    return type == EventTriggerType::PointerClick || Selectable::HandlesPointer(type);
}

void Button::OnPointerEvent(EventTriggerType type, PointerEventData& data) {
    Selectable::OnPointerEvent(type, data);
    // Tested after the base has run, so a button disabled or made non-interactable by then does
    // not fire.
    if (type == EventTriggerType::PointerClick && isActiveAndEnabled() && IsInteractable())
        onClick.Invoke();
}

void Button::Load(const Settings& s) {
    ui_settings::CheckKeys(s, {"interactable", "targetGraphic", "colors"});
    LoadSelectable(s);
}

void Button::Save(nlohmann::json& out) const {
    SaveSelectable(out);
}

}  // namespace engine
