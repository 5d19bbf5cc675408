#pragma once
// Lets touches through a hole: a press on this object's graphic counts, except inside the
// target image's rectangle, where it reaches whatever lies below (the guide's dimmed cover with
// the create button showing through it).
#include "engine/core/Component.h"
#include "engine/ui/RaycastFilter.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

class EventPenetrateProxy : public engine::Component, public engine::RaycastFilter {
public:
    engine::Image* target = nullptr;

    void SetTarget(engine::Image* img) { target = img; }
    bool IsRaycastLocationValid(engine::Vector2 screenPoint,
                                const engine::Component* eventCamera) const override;
};

}  // namespace game
