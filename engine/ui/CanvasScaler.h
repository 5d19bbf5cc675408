#pragma once
// Scales an overlay canvas to the screen: either a constant factor, or so that a layout made for
// a reference resolution fits, matching the screen's width, its height, or a blend of the two
// (taken on a logarithmic scale, so 0.5 on a screen twice as wide as tall favours neither).
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    CanvasScaler();
    ~CanvasScaler() override;

    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode m);
    Vector2 referenceResolution() const { return reference_; }
    void SetReferenceResolution(Vector2 r);
    // 0 matches the width, 1 the height.
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m);
    // The factor of the constant mode.
    float scaleFactor() const { return constant_; }
    void SetScaleFactor(float f);

    float ComputeScaleFactor() const;

    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;

private:
    void Changed();

    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    Vector2 reference_{1080, 1920};
    float match_ = 0;
    float constant_ = 1;
};

}  // namespace engine
