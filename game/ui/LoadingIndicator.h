#pragma once
// A ring of dots that chases round while something loads: the brightest dot steps on one place
// at a time and those behind it fade out. It runs on unscaled time, so it keeps moving whatever
// the game's time scale is. Its dots are the images of its object's direct children, in order.
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

class LoadingIndicator : public engine::Component {
public:
    // Seconds for the bright dot to go once round.
    float period = 1.0f;
    // The alpha of the dimmest dot.
    float minAlpha = 0.15f;

    // Which dot is brightest now; -1 before there are dots.
    int head() const { return head_; }
    int dotCount() const { return static_cast<int>(dots_.size()); }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // Settings: "period" (seconds, above 0), "minAlpha" (0–1).
    void Load(const engine::Settings& s) override;
    void Save(nlohmann::json& out) const override;

private:
    void Apply(int head);

    std::vector<engine::Image*> dots_;
    float elapsed_ = 0;
    int head_ = -1;
};

}  // namespace game
