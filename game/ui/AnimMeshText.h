#pragma once
// The 3D-text twin of AnimText: a coin amount standing in the scene that counts to each new
// value in a second, or pops to show a new string. It drives the TextMesh on its own object.
#include <string>

#include "game/ui/CountingText.h"

namespace engine {
class TextMesh;
}  // namespace engine

namespace game {

class AnimMeshText : public CountingText<AnimMeshText> {
public:
    static constexpr float animTime = 1.0f;

    float fontSizeRes = 0;

    void SetTarget(double value) { CountTo(value); }
    void SetString(const std::string& str);

    void OnEnable() override;

private:
    friend class CountingText<AnimMeshText>;
    void ShowValue();
    void SetFontSize(float size);
    engine::TextMesh* text_ = nullptr;
};

}  // namespace game
