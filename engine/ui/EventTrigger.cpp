/*
 * Keeps a list of entries, each pairing an event type with its listeners, and offers them to the
 * EventSystem as a pointer handler. HandlesPointer tells which types have an entry, and
 * OnPointerEvent then invokes the matching callbacks. Listeners are added in code; Load and Save
 * deal with the types alone.
 */
#include "engine/ui/EventTrigger.h"

#include <nlohmann/json.hpp>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSettings.h"

namespace engine {
namespace {

// The position in this list is the EventTriggerType value, so both must keep the same order.
constexpr std::initializer_list<const char*> kTypes = {
    "PointerEnter", "PointerExit", "PointerDown", "PointerUp",
    "PointerClick", "BeginDrag",   "Drag",        "EndDrag"};

}  // namespace

void EventTrigger::Awake() {
    RectTransform::Ensure(gameObject());
}

// Adds an entry when the type has none. Even without listeners, that entry makes HandlesPointer
// true, so the object starts to receive the event.
EventTrigger::Callback& EventTrigger::Get(EventTriggerType type) {
    for (Entry& e : triggers)
        if (e.eventID == type) return e.callback;
    triggers.push_back(Entry{type, {}});
    return triggers.back().callback;
}

void EventTrigger::AddListener(EventTriggerType type, Callback::HandlerType handler) {
    Get(type).Add(std::move(handler));
}

bool EventTrigger::RemoveListener(EventTriggerType type, const Callback::HandlerType& handler) {
    // The entry stays after its last listener goes, so the type still counts as handled.
    for (Entry& e : triggers)
        if (e.eventID == type && e.callback.Remove(handler)) return true;
    return false;
}

bool EventTrigger::HandlesPointer(EventTriggerType type) const {
    for (const Entry& e : triggers)
        if (e.eventID == type) return true;
    return false;
}

void EventTrigger::OnPointerEvent(EventTriggerType type, PointerEventData& data) {
    // A listener may add entries; index, and invoke a copy of the listener list.
    for (size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i].eventID != type) continue;
        Callback callback = triggers[i].callback;
        callback.Invoke(data);
    }
}

void EventTrigger::Load(const Settings& s) {
    ui_settings::CheckKeys(s, {"entries"});
    // Drops listeners added in code along with the entries.
    triggers.clear();
    if (!s.Has("entries")) return;
    for (const Settings& e : s.Array("entries")) {
        // Enum looks its value up by key, so each bare array element is wrapped in an object under
        // "id".
        nlohmann::json wrapped = {{"id", e.raw()}};
        Settings w(wrapped, e.where());
        // Going through Get merges duplicates: "Drag" listed twice gives one entry.
        Get(static_cast<EventTriggerType>(ui_settings::Enum(w, "id", kTypes, 0)));
    }
}

void EventTrigger::Save(nlohmann::json& out) const {
    nlohmann::json entries = nlohmann::json::array();
    for (const Entry& e : triggers)
        entries.push_back(ui_settings::EnumName(kTypes, static_cast<int>(e.eventID)));
    out["entries"] = entries;
}

}  // namespace engine
