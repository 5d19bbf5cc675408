#pragma once
// A sprite drawn in a rectangle: whole, or filled to a fraction along a direction or around a
// centre (bars and timers).
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Where a fill starts: for Horizontal Left/Right (0/1), Vertical Bottom/Top (0/1), for the
    // radial fills a corner or edge numbered from the bottom (left) going clockwise.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    const Sprite* sprite() const { return sprite_; }
    // The sprite and the resource path it was loaded from (kept for copies).
    void SetSprite(const Sprite* sprite, std::string path = {});
    const std::string& spritePath() const { return spritePath_; }
    // Loads the sprite by resource path; false (and no change) when there is none.
    bool SetSpritePath(const std::string& path);

    float fillAmount() const { return fillAmount_; }
    // Kept within [0, 1].
    void SetFillAmount(float v);

    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;

private:
    const Sprite* sprite_ = nullptr;
    std::string spritePath_;
    float fillAmount_ = 1;
};

}  // namespace engine
