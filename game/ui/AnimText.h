#pragma once
// A UI number that counts up or down to each new value in animTime (a change of a few units,
// or the first one after the text was hidden, jumps), or pops when it is given a new string.
// It drives the Text on its own object.
#include <string>

#include "engine/core/Component.h"
#include "game/ui/TextAnimationType.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class AnimText : public engine::Component {
public:
    static constexpr float animTime = 0.2f;
    static constexpr int skipNumLimit = 3;

    TextAnimationType animType = TextAnimationType::Lerp;
    float curAnimTime = 0;
    double curValue = 0, lastValue = 0, targetValue = 0;
    int fontSizeRes = 0;
    std::string head, tail;
    bool skipAnim = true;
    float timer = 0;
    bool startAnim = false;
    bool isCash = false;

    // `cash`: shown as a coin amount (1.2K), otherwise as a whole number.
    void SetTarget(double value, bool cash);
    void SetString(const std::string& str);
    engine::Text* text() const { return text_; }

    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowValue();
    engine::Text* text_ = nullptr;
};

}  // namespace game
