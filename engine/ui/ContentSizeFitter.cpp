/*
 * Fits a rectangle to its content: the size comes from the layout group on the same object, and
 * each axis that is not Unconstrained is resized to it. The fitter is tracked by LayoutGroup only
 * between OnEnable and OnDisable.
 */
#include "engine/ui/ContentSizeFitter.h"

#include <nlohmann/json.hpp>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSettings.h"

namespace engine {
namespace {

// Indexed by the value of FitMode in both Load and Save, so the order here must match the enum.
constexpr std::initializer_list<const char*> kModes = {"Unconstrained", "MinSize", "PreferredSize"};

}  // namespace

void ContentSizeFitter::Awake() {
    RectTransform::Ensure(gameObject());
}

void ContentSizeFitter::OnEnable() {
    LayoutGroup::Track(this, true);
}

void ContentSizeFitter::OnDisable() {
    LayoutGroup::Track(this, false);
}

void ContentSizeFitter::SetLayout() {
    auto* group = GetComponent<LayoutGroup>();
    auto* rt = RectTransform::Of(gameObject());
    // Without an enabled group there is no size to fit to, and the rectangle keeps the one it has.
    if (!group || !group->enabled() || !rt) return;
    Vector2 want = group->PreferredSize();
    Rect r = rt->rect();
    // An axis that already has the wanted size is not written again.
    if (horizontalFit != FitMode::Unconstrained && r.width != want.x)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, want.x);
    if (verticalFit != FitMode::Unconstrained && r.height != want.y)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, want.y);
}

void ContentSizeFitter::Load(const Settings& s) {
    ui_settings::CheckKeys(s, {"horizontalFit", "verticalFit"});
    horizontalFit = static_cast<FitMode>(ui_settings::Enum(s, "horizontalFit", kModes, 0));
    verticalFit = static_cast<FitMode>(ui_settings::Enum(s, "verticalFit", kModes, 0));
}

void ContentSizeFitter::Save(nlohmann::json& out) const {
    out["horizontalFit"] = ui_settings::EnumName(kModes, static_cast<int>(horizontalFit));
    out["verticalFit"] = ui_settings::EnumName(kModes, static_cast<int>(verticalFit));
}

}  // namespace engine
