#pragma once
// A view onto content larger than itself: dragging moves the content inside the viewport along
// the allowed axes; clamped content never leaves a gap at an edge. The normalised position says
// where the view is: (0, 0) at the content's lower-left, (1, 1) at its upper-right.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component, public PointerHandler {
public:
    // Elastic content springs back once released; the headless build has no spring, so it
    // settles at the edge at once, as clamped content does.
    enum class MovementType { Unrestricted, Elastic, Clamped };

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    Event<Vector2> onValueChanged;

    RectTransform* content() const;
    void SetContent(RectTransform* rt);
    // The visible area; the scroll rect's own rectangle unless set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* rt);

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 v);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);

    bool dragging() const { return dragging_; }

    bool HandlesPointer(EventTriggerType type) const override;
    void OnPointerEvent(EventTriggerType type, PointerEventData& data) override;

    void Awake() override;
    void OnDisable() override;
    // Content that changed size keeps within the view.
    void Update() override;
    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;

private:
    // The content's bounds and the view's, both in the viewport's space.
    bool Bounds(Rect& view, Rect& content) const;
    // Moves the content by an offset given in the viewport's space.
    void MoveContent(Vector2 offset);
    // The offset that brings the content back within the view (zero when it is).
    Vector2 ClampOffset() const;
    void ClampAndNotify(Vector2 before);

    RectTransform* content_ = nullptr;
    RectTransform* viewport_ = nullptr;
    std::string contentPath_, viewportPath_;
    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
};

}  // namespace engine
