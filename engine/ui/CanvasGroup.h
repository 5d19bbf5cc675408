#pragma once
// Settings for a whole subtree of the UI: an alpha that multiplies every graphic below, whether
// its controls react, and whether it takes part in hit testing at all. Groups nest: a child group
// combines with its parents unless it ignores them.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    CanvasGroup();
    ~CanvasGroup() override;

    float alpha = 1;
    // A group that is not interactable still blocks the pointer but its controls do not react.
    bool interactable = true;
    // A group that does not block raycasts lets the pointer through to what lies below.
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups above and on `go` allow, combined.
    static void Resolve(const GameObject* go, bool& interactable, bool& blocksRaycasts);
    static float EffectiveAlpha(const GameObject* go);

    void Awake() override;
    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;
};

}  // namespace engine
