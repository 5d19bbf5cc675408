/*
 * Holds the member list of a group of toggles and keeps them exclusive. Toggle::SetGroup registers
 * a toggle here, and Toggle::Set calls NotifyToggleOn, which turns the others off through Set
 * again. Those nested calls go no further, because the toggle that was turned on already counts as
 * on. The list holds plain pointers, so the destructors on both sides unlink.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSettings.h"

namespace engine {

void ToggleGroup::Awake() {
    RectTransform::Ensure(gameObject());
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), t), toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
    // A listener may change the group; walk a copy.
    std::vector<Toggle*> others = toggles_;
    for (Toggle* t : others)
        if (t != on && t->isOn() && t->isActiveAndEnabled()) t->Set(false, sendCallback);
}

bool ToggleGroup::AnyTogglesOn() const {
    return GetFirstActiveToggle() != nullptr;
}

void ToggleGroup::ActiveToggles(std::vector<Toggle*>& out) const {
    for (Toggle* t : toggles_)
        if (t->isOn()) out.push_back(t);
}

// Looks only at isOn, so a disabled toggle that is on still counts for AnyTogglesOn.
Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (Toggle* t : toggles_)
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    // Without this, Toggle::Set would turn the last toggle on again.
    allowSwitchOff = true;
    std::vector<Toggle*> all = toggles_;
    for (Toggle* t : all)
        t->Set(false, sendCallback);
    allowSwitchOff = old;
}

// Clears the back pointers, so a toggle that outlives the group does not call Unregister on it.
ToggleGroup::~ToggleGroup() {
    for (Toggle* t : toggles_)
        t->group_ = nullptr;
}

void ToggleGroup::Load(const Settings& s) {
    ui_settings::CheckKeys(s, {"allowSwitchOff"});
    allowSwitchOff = s.Bool("allowSwitchOff", false);
}

void ToggleGroup::Save(nlohmann::json& out) const {
    out["allowSwitchOff"] = allowSwitchOff;
}

}  // namespace engine
