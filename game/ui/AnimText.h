#pragma once
// A UI number that counts up or down to each new value in animTime (a change of a few units,
// or the first one after the text was hidden, jumps), or pops when it is given a new string.
// It drives the Text on its own object.
#include <string>

#include "game/ui/CountingText.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class AnimText : public CountingText<AnimText> {
public:
    static constexpr float animTime = 0.2f;

    int fontSizeRes = 0;
    bool isCash = false;

    // `cash`: shown as a coin amount (1.2K), otherwise as a whole number.
    void SetTarget(double value, bool cash);
    void SetString(const std::string& str);
    engine::Text* text() const { return text_; }

    void Awake() override;

private:
    friend class CountingText<AnimText>;
    void ShowValue();
    void SetFontSize(float size);
    engine::Text* text_ = nullptr;
};

}  // namespace game
