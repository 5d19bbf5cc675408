#pragma once
// Clips its subtree to its own rectangle: the pointer hits nothing of the subtree outside it (a
// scroll view's viewport hides the rows scrolled away). The renderer clips the drawing the same.
#include "engine/core/Component.h"
#include "engine/ui/RaycastFilter.h"

namespace engine {

class RectMask2D : public Component, public RaycastFilter {
public:
    void Awake() override;
    bool IsRaycastLocationValid(Vector2 screenPoint, const Component* eventCamera) const override;
    void Load(const Settings& s) override;
};

}  // namespace engine
