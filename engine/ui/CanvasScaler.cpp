/*
 * Computes the factor by which a canvas is scaled, from a constant or from the screen size against
 * a reference size. Each setter stores its value and calls Changed, which has the Canvas on the
 * same object lay itself out again. Load writes the fields directly, without that refresh.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSettings.h"

namespace engine {
namespace {

// Must keep the order of ScaleMode: Load casts an index into this list to the enum and Save goes
// the other way.
constexpr std::initializer_list<const char*> kModes = {"ConstantPixelSize", "ScaleWithScreenSize"};

}  // namespace

CanvasScaler::CanvasScaler() {
    RectTransform::NoteComponentsChanged();
}

CanvasScaler::~CanvasScaler() {
    RectTransform::NoteComponentsChanged();
}

float CanvasScaler::ComputeScaleFactor() const {
    if (mode_ == ScaleMode::ConstantPixelSize) return constant_;
    Vector2 screen = UiScreen::Size();
    // With reference 1080x1920 and a 2160x1920 screen, logW is 1 and logH is 0: match 0 gives 2,
    // match 1 gives 1, and 0.5 gives about 1.41.
    float logW = std::log2(screen.x / reference_.x);
    float logH = std::log2(screen.y / reference_.y);
    float f = std::exp2(logW + (logH - logW) * match_);
    // A screen side of 0 makes a logarithm infinite, so the result may be 0, infinite or NaN; 1 is
    // used instead.
    return std::isfinite(f) && f > 0 ? f : 1.0f;
}

void CanvasScaler::Changed() {
    if (!gameObject()) return;
    if (auto* canvas = gameObject()->GetComponent<Canvas>()) canvas->RefreshLayout();
}

void CanvasScaler::SetUiScaleMode(ScaleMode m) {
    mode_ = m;
    Changed();
}

void CanvasScaler::SetReferenceResolution(Vector2 r) {
    // A side of 0 or below leaves the old reference in place, where Load reports it through Fail.
    if (r.x > 0 && r.y > 0) reference_ = r;
    Changed();
}

void CanvasScaler::SetMatchWidthOrHeight(float m) {
    match_ = m < 0 ? 0 : (m > 1 ? 1 : m);
    Changed();
}

void CanvasScaler::SetScaleFactor(float f) {
    if (f > 0) constant_ = f;
    Changed();
}

void CanvasScaler::Load(const Settings& s) {
    ui_settings::CheckKeys(
        s, {"uiScaleMode", "referenceResolution", "matchWidthOrHeight", "scaleFactor"});
    mode_ = static_cast<ScaleMode>(ui_settings::Enum(s, "uiScaleMode", kModes, 1));
    reference_ = s.Vec2("referenceResolution", reference_);
    if (!(reference_.x > 0 && reference_.y > 0))
        s.Fail("referenceResolution", "both sides must be above 0");
    match_ = s.Float("matchWidthOrHeight", 0);
    if (!(match_ >= 0 && match_ <= 1)) s.Fail("matchWidthOrHeight", "must be between 0 and 1");
    constant_ = s.Float("scaleFactor", 1);
    if (!(constant_ > 0)) s.Fail("scaleFactor", "must be above 0");
}

void CanvasScaler::Save(nlohmann::json& out) const {
    out["uiScaleMode"] = ui_settings::EnumName(kModes, static_cast<int>(mode_));
    out["referenceResolution"] = {reference_.x, reference_.y};
    out["matchWidthOrHeight"] = match_;
    out["scaleFactor"] = constant_;
}

}  // namespace engine
