#pragma once
// The base of the controls the pointer operates (buttons, toggles): whether it reacts, the
// graphic that shows its state, and the state itself (normal, highlighted under the pointer,
// pressed, disabled) with the tint the renderer gives the graphic in each.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Graphic;

class Selectable : public Component, public PointerHandler {
public:
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
    struct ColorBlock {
        Color normalColor = Color::white();
        Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
        Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
        Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5f};
        float colorMultiplier = 1;
    };

    ColorBlock colors;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    // Defaults to the Graphic on the control's own object.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g);

    // Interactable itself, and every canvas group above lets it be.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    // The tint of the current state, for the renderer to multiply into the target graphic.
    Color TintColor() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    bool HandlesPointer(EventTriggerType type) const override;
    void OnPointerEvent(EventTriggerType type, PointerEventData& data) override;

    void Awake() override;
    void OnDisable() override;

protected:
    // The settings every control shares: "interactable", "targetGraphic" (a child path, "" for
    // the control's own object) and the "colors" block.
    void LoadSelectable(const Settings& s);
    void SaveSelectable(nlohmann::json& out) const;

private:
    bool interactable_ = true;
    Graphic* targetGraphic_ = nullptr;
    std::string targetGraphicPath_;
    bool targetGraphicSet_ = false;  // set by a template or by code, not the default
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

}  // namespace engine
