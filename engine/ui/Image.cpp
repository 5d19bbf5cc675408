/*
 * Holds a sprite with the settings for drawing it, and moves them to and from JSON. The sprite and
 * its resource path are set together, so that a saved image can find its sprite again. Loading
 * checks the fill values and reports bad ones, while the run-time setter for the amount clamps
 * instead.
 */
#include "engine/ui/Image.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSettings.h"

namespace engine {
namespace {

// The names stand in the order of the enums, since Load casts an index in these lists straight to
// Type or FillMethod and Save goes the other way.
constexpr std::initializer_list<const char*> kTypes = {"Simple", "Sliced", "Tiled", "Filled"};
constexpr std::initializer_list<const char*> kMethods = {"Horizontal", "Vertical", "Radial90",
                                                         "Radial180", "Radial360"};
// The number of origins each fill method has.
constexpr int kOrigins[] = {2, 2, 4, 4, 4};

}  // namespace

void Image::SetSprite(const Sprite* sprite, std::string path) {
    sprite_ = sprite;
    // Without a sprite the path is dropped too, so Save does not name a sprite the image no longer
    // has.
    spritePath_ = sprite ? std::move(path) : std::string();
}

bool Image::SetSpritePath(const std::string& path) {
    const Sprite* s = Resources::LoadSprite(path);
    if (!s) return false;
    SetSprite(s, path);
    return true;
}

void Image::SetFillAmount(float v) {
    // NaN would draw nothing and compare false everywhere; treat it as empty.
    fillAmount_ = std::isnan(v) ? 0 : (v < 0 ? 0 : (v > 1 ? 1 : v));
}

// The anchors are allowed for, so a 64 by 32 sprite gives a 64 by 32 rectangle even when it is
// stretched. Without a sprite the size stays.
void Image::SetNativeSize() {
    if (!sprite_) return;
    if (auto* rt = rectTransform()) {
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal,
                                      static_cast<float>(sprite_->width()));
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                      static_cast<float>(sprite_->height()));
    }
}

void Image::Load(const Settings& s) {
    ui_settings::CheckKeys(s, {"color", "raycastTarget", "sprite", "imageType", "fillMethod",
                               "fillOrigin", "fillAmount", "fillClockwise", "preserveAspect"});
    LoadGraphic(s);
    if (s.Has("sprite")) {
        std::string path = s.String("sprite");
        if (!path.empty() && !SetSpritePath(path))
            s.Fail("sprite", "no sprite \"" + path + "\" under the resources");
    }
    type = static_cast<Type>(ui_settings::Enum(s, "imageType", kTypes, 0));
    fillMethod = static_cast<FillMethod>(ui_settings::Enum(s, "fillMethod", kMethods, 4));
    fillOrigin = s.Int("fillOrigin", 0);
    // The method has to be read first: origin 2 fits Radial90, which has four, but not Horizontal,
    // which has two.
    if (fillOrigin < 0 || fillOrigin >= kOrigins[static_cast<int>(fillMethod)])
        s.Fail("fillOrigin", "out of range for the fill method");
    float amount = s.Float("fillAmount", 1);
    // Written as a negation so that NaN, which fails both comparisons, is refused too.
    if (!(amount >= 0 && amount <= 1)) s.Fail("fillAmount", "must be between 0 and 1");
    fillAmount_ = amount;
    fillClockwise = s.Bool("fillClockwise", true);
    preserveAspect = s.Bool("preserveAspect", false);
}

void Image::Save(nlohmann::json& out) const {
    SaveGraphic(out);
    // A sprite set without a path is left out of the output.
    if (!spritePath_.empty()) out["sprite"] = spritePath_;
    out["imageType"] = ui_settings::EnumName(kTypes, static_cast<int>(type));
    out["fillMethod"] = ui_settings::EnumName(kMethods, static_cast<int>(fillMethod));
    out["fillOrigin"] = fillOrigin;
    out["fillAmount"] = fillAmount_;
    out["fillClockwise"] = fillClockwise;
    out["preserveAspect"] = preserveAspect;
}

}  // namespace engine
