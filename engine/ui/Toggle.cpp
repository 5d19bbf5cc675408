#include "engine/ui/Toggle.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiSettings.h"

namespace engine {
namespace {

// A group named in a template is looked for below each ancestor in turn, nearest first, so a
// row of toggles can name the sibling that holds their group.
ToggleGroup* FindGroup(const Transform* from, const std::string& path) {
    for (const Transform* t = from; t; t = t->parent())
        if (GameObject* go = ui_settings::FindPath(t, path))
            if (auto* g = go->GetComponent<ToggleGroup>()) return g;
    return nullptr;
}

}  // namespace

void Toggle::Awake() {
    Selectable::Awake();
    if (!graphicPath_.empty()) {
        GameObject* go = ui_settings::FindPath(transform(), graphicPath_);
        graphic_ = go ? go->GetComponent<Graphic>() : nullptr;
        if (!graphic_)
            Log::Warning("Toggle " + gameObject()->name + ": no graphic at \"" + graphicPath_ +
                         "\"");
    }
    if (!groupPath_.empty() && !group_) {
        ToggleGroup* g = FindGroup(transform(), groupPath_);
        if (!g)
            Log::Warning("Toggle " + gameObject()->name + ": no toggle group at \"" + groupPath_ +
                         "\"");
        SetGroup(g);
    }
    ShowGraphic();
}

void Toggle::OnEnable() {
    // Joining a group while on settles the group the way turning on would.
    if (group_ && isOn_ && group_->isActiveAndEnabled()) group_->NotifyToggleOn(this, true);
}

// Destructors keep the toggle and its group apart whichever goes first, awake or not.
Toggle::~Toggle() {
    if (group_) group_->Unregister(this);
}

Graphic* Toggle::graphic() const {
    return Graphic::IsLive(graphic_) ? graphic_ : nullptr;
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    graphicPath_ =
        g && gameObject() ? ui_settings::PathBetween(transform(), g->transform()) : std::string();
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (group_ == g) return;
    if (group_) group_->Unregister(this);
    group_ = g;
    if (!g) {
        groupPath_.clear();
        return;
    }
    g->Register(this);
    if (isOn_ && isActiveAndEnabled() && g->isActiveAndEnabled()) g->NotifyToggleOn(this, true);
}

void Toggle::Set(bool value, bool notify) {
    bool before = isOn_;
    isOn_ = value;
    if (group_ && group_->isActiveAndEnabled() && isActiveAndEnabled()) {
        // In a group that must keep one on, the last one on cannot be turned off.
        if (isOn_ || (!group_->AnyTogglesOn() && !group_->allowSwitchOff)) {
            isOn_ = true;
            group_->NotifyToggleOn(this, notify);
        }
    }
    ShowGraphic();
    if (notify && isOn_ != before) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic()) g->rendererAlpha = isOn_ ? 1.0f : 0.0f;
}

bool Toggle::HandlesPointer(EventTriggerType type) const {
    return type == EventTriggerType::PointerClick || Selectable::HandlesPointer(type);
}

void Toggle::OnPointerEvent(EventTriggerType type, PointerEventData& data) {
    Selectable::OnPointerEvent(type, data);
    if (type == EventTriggerType::PointerClick && isActiveAndEnabled() && IsInteractable())
        SetIsOn(!isOn_);
}

void Toggle::Load(const Settings& s) {
    ui_settings::CheckKeys(s,
                           {"interactable", "targetGraphic", "colors", "isOn", "graphic", "group"});
    LoadSelectable(s);
    isOn_ = s.Bool("isOn", false);
    graphicPath_ = s.String("graphic", "");
    groupPath_ = s.String("group", "");
}

void Toggle::Save(nlohmann::json& out) const {
    SaveSelectable(out);
    out["isOn"] = isOn_;
    if (!graphicPath_.empty()) out["graphic"] = graphicPath_;
    if (!groupPath_.empty()) out["group"] = groupPath_;
}

}  // namespace engine
