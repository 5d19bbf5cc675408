#pragma once
// A component that narrows where the pointer hits: implemented beside Component, it is asked for
// every hit on its own object's graphic and on the graphics below it.
#include "engine/core/Vector2.h"

namespace engine {

class Component;

class RaycastFilter {
public:
    // Both tell the hit test's look-ups that a filter came or went.
    RaycastFilter();
    virtual ~RaycastFilter();
    RaycastFilter(const RaycastFilter&) = delete;
    RaycastFilter& operator=(const RaycastFilter&) = delete;
    // `eventCamera` is the world-space canvas's camera, or nullptr for an overlay.
    virtual bool IsRaycastLocationValid(Vector2 screenPoint,
                                        const Component* eventCamera) const = 0;
};

}  // namespace engine
