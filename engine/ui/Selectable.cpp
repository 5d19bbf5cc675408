/*
 * Tracks the pointer over a control and derives its selection state and tint from that. Pointer
 * events set two flags, inside and down; currentSelectionState combines them with IsInteractable
 * each time it is asked, so no state is stored that could go stale. LoadSelectable records the
 * target graphic as a path and Awake resolves it, so loading has to come first for the path to
 * count.
 */
#include "engine/ui/Selectable.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSettings.h"

namespace engine {

void Selectable::Awake() {
    RectTransform::Ensure(gameObject());
    // A non-empty path is looked up again even if a pointer is already held. An empty one falls to
    // the branch below, which takes the control's own Graphic unless a pointer is set.
    if (targetGraphicSet_ && !targetGraphicPath_.empty()) {
        GameObject* go = ui_settings::FindPath(transform(), targetGraphicPath_);
        targetGraphic_ = go ? go->GetComponent<Graphic>() : nullptr;
        if (!targetGraphic_)
            Log::Warning("UI control " + gameObject()->name + ": no graphic at \"" +
                         targetGraphicPath_ + "\"");
    } else if (!targetGraphic_) {
        targetGraphic_ = GetComponent<Graphic>();
    }
}

void Selectable::OnDisable() {
    // Without this reset, a control disabled under a held pointer would still count as pressed
    // when enabled again.
    pointerInside_ = false;
    pointerDown_ = false;
}

void Selectable::SetInteractable(bool v) {
    // The pointer flags stay as they are: a control switched off and on again during a press
    // reports Pressed once more.
    interactable_ = v;
}

Graphic* Selectable::targetGraphic() const {
    return Graphic::IsLive(targetGraphic_) ? targetGraphic_ : nullptr;
}

void Selectable::SetTargetGraphic(Graphic* g) {
    targetGraphic_ = g;
    targetGraphicSet_ = true;
    targetGraphicPath_ =
        g && gameObject() ? ui_settings::PathBetween(transform(), g->transform()) : std::string();
}

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    // Resolve fills both values, but only the interactable one matters here.
    bool groupInteractable = true, blocks = true;
    CanvasGroup::Resolve(gameObject(), groupInteractable, blocks);
    return groupInteractable;
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order sets the priority: Disabled hides any pointer state. Pressed needs both flags, so
    // sliding off while holding gives Normal and sliding back gives Pressed again.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::TintColor() const {
    Color c = colors.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    // The multiplier scales alpha too, and nothing is limited to 1 here: the default disabled
    // colour with a multiplier of 2 gets alpha 0.5 * 2 = 1 and red of about 1.57.
    float m = colors.colorMultiplier;
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

bool Selectable::HandlesPointer(EventTriggerType type) const {
    return type == EventTriggerType::PointerEnter || type == EventTriggerType::PointerExit ||
           type == EventTriggerType::PointerDown || type == EventTriggerType::PointerUp;
}

void Selectable::OnPointerEvent(EventTriggerType type, PointerEventData&) {
    switch (type) {
        case EventTriggerType::PointerEnter:
            // Recorded even when not interactable, so the highlight appears as soon as the control
            // becomes interactable under a resting pointer.
            pointerInside_ = true;
            break;
        case EventTriggerType::PointerExit:
            pointerInside_ = false;
            break;
        case EventTriggerType::PointerDown:
            if (IsInteractable()) pointerDown_ = true;
            break;
        case EventTriggerType::PointerUp:
            // Unlike the press, the release is not conditional; a control disabled in mid-press
            // would otherwise stay down.
            pointerDown_ = false;
            break;
        default:
            break;
    }
}

void Selectable::LoadSelectable(const Settings& s) {
    interactable_ = s.Bool("interactable", true);
    // Without the key the flag stays false, so Awake picks the default graphic and SaveSelectable
    // leaves the key out.
    if (s.Has("targetGraphic")) {
        targetGraphicPath_ = s.String("targetGraphic");
        targetGraphicSet_ = true;
    }
    if (s.Has("colors")) {
        Settings c = s.Child("colors");
        ui_settings::CheckKeys(c, {"normalColor", "highlightedColor", "pressedColor",
                                   "disabledColor", "colorMultiplier"});
        // A missing colour keeps its present value, while a missing colorMultiplier goes back to
        // 1.
        colors.normalColor = c.ColorValue("normalColor", colors.normalColor);
        colors.highlightedColor = c.ColorValue("highlightedColor", colors.highlightedColor);
        colors.pressedColor = c.ColorValue("pressedColor", colors.pressedColor);
        colors.disabledColor = c.ColorValue("disabledColor", colors.disabledColor);
        colors.colorMultiplier = c.Float("colorMultiplier", 1);
    }
}

void Selectable::SaveSelectable(nlohmann::json& out) const {
    out["interactable"] = interactable_;
    if (targetGraphicSet_) out["targetGraphic"] = targetGraphicPath_;
    auto col = [](Color c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); };
    out["colors"] = {{"normalColor", col(colors.normalColor)},
                     {"highlightedColor", col(colors.highlightedColor)},
                     {"pressedColor", col(colors.pressedColor)},
                     {"disabledColor", col(colors.disabledColor)},
                     {"colorMultiplier", colors.colorMultiplier}};
}

}  // namespace engine
