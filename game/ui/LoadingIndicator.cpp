/*
 * Runs a bright head around a ring of child images, with a fading tail behind it. Awake collects
 * the dots, OnEnable restarts the ring, and Update turns elapsed time into a head index, calling
 * Apply only when that index changes.
 */
#include "game/ui/LoadingIndicator.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/Settings.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSettings.h"

namespace game {

void LoadingIndicator::Awake() {
    dots_.clear();
    for (int i = 0; i < gameObject()->childCount(); ++i)
        if (auto* img = gameObject()->child(i)->GetComponent<engine::Image>()) dots_.push_back(img);
}

void LoadingIndicator::OnEnable() {
    // Each showing starts from the top of the ring.
    elapsed_ = 0;
    Apply(0);
}

void LoadingIndicator::Update() {
    if (dots_.empty()) return;
    // Unscaled time keeps the ring turning while the game is paused, and fmod keeps the value
    // below one period.
    elapsed_ = std::fmod(elapsed_ + engine::Time::unscaledDeltaTime(), period);
    int n = static_cast<int>(dots_.size());
    // With 8 dots and a period of 1, 0.3 s gives 2.4 and so dot 2. The remainder guards against
    // rounding up to n.
    int head = static_cast<int>(elapsed_ / period * static_cast<float>(n)) % n;
    if (head != head_) Apply(head);
}

void LoadingIndicator::Apply(int head) {
    if (dots_.empty()) return;
    head_ = head;
    int n = static_cast<int>(dots_.size());
    for (int i = 0; i < n; ++i) {
        // How many steps behind the bright dot this one is.
        int behind = (head - i + n) % n;
        // With 8 dots and the head at 2, dot 1 is one step behind and gets 0.875; dot 3 is seven
        // behind and gets 0.125, raised to minAlpha if that is 0.15.
        float a = 1.0f - static_cast<float>(behind) / static_cast<float>(n);
        dots_[i]->color.a = a < minAlpha ? minAlpha : a;
    }
}

void LoadingIndicator::Load(const engine::Settings& s) {
    engine::ui_settings::CheckKeys(s, {"period", "minAlpha"});
    period = s.Float("period", 1.0f);
    // Update divides by the period, so zero is refused; the negated comparison also catches NaN.
    if (!(period > 0) || !std::isfinite(period))
        s.Fail("period", "must be a number of seconds above 0");
    minAlpha = s.Float("minAlpha", 0.15f);
    if (!(minAlpha >= 0 && minAlpha <= 1)) s.Fail("minAlpha", "must be between 0 and 1");
}

void LoadingIndicator::Save(nlohmann::json& out) const {
    out["period"] = period;
    out["minAlpha"] = minAlpha;
}

}  // namespace game
