#pragma once
// Sizes its rectangle to what its layout group's children need (a list's content grows with
// its rows), along either axis.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"

namespace engine {

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;
};

}  // namespace engine
