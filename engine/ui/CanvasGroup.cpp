/*
 * Works out how the canvas groups on an object and its ancestors combine, walking up the parents
 * afresh on each call, so a changed field counts from the next call on.
 */
#include "engine/ui/CanvasGroup.h"

#include <nlohmann/json.hpp>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSettings.h"

namespace engine {

CanvasGroup::CanvasGroup() {
    RectTransform::NotePartsChanged();
}

CanvasGroup::~CanvasGroup() {
    RectTransform::NotePartsChanged();
}

void CanvasGroup::Awake() {
    RectTransform::Ensure(gameObject());
}

void CanvasGroup::Resolve(const GameObject* go, bool& interact, bool& blocks) {
    interact = true;
    blocks = true;
    // The object's own group counts too, and one false is enough to switch a flag off; a null
    // object leaves both true.
    for (const GameObject* o = go; o; o = o->parentObject()) {
        auto* g = o->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        interact = interact && g->interactable;
        blocks = blocks && g->blocksRaycasts;
        // Checked after the group's own values are applied; a disabled group was skipped above and
        // doesn't end the walk.
        if (g->ignoreParentGroups) break;
    }
}

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1;
    for (const GameObject* o = go; o; o = o->parentObject()) {
        auto* g = o->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        // Alphas multiply: 0.5 inside 0.5 gives 0.25.
        a *= g->alpha;
        if (g->ignoreParentGroups) break;
    }
    return a;
}

void CanvasGroup::Load(const Settings& s) {
    ui_settings::CheckKeys(s, {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"});
    alpha = s.Float("alpha", 1);
    // The negated range test refuses NaN too.
    if (!(alpha >= 0 && alpha <= 1)) s.Fail("alpha", "must be between 0 and 1");
    interactable = s.Bool("interactable", true);
    blocksRaycasts = s.Bool("blocksRaycasts", true);
    ignoreParentGroups = s.Bool("ignoreParentGroups", false);
}

void CanvasGroup::Save(nlohmann::json& out) const {
    out["alpha"] = alpha;
    out["interactable"] = interactable;
    out["blocksRaycasts"] = blocksRaycasts;
    out["ignoreParentGroups"] = ignoreParentGroups;
}

}  // namespace engine
