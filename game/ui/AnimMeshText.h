#pragma once
// The 3D-text twin of AnimText: a coin amount standing in the scene that counts to each new
// value in a second, or pops to show a new string. It drives the TextMesh on its own object.
#include <string>

#include "engine/core/Component.h"
#include "game/ui/TextAnimationType.h"

namespace engine {
class TextMesh;
}  // namespace engine

namespace game {

class AnimMeshText : public engine::Component {
public:
    static constexpr float animTime = 1.0f;
    static constexpr int skipNumLimit = 3;

    TextAnimationType animType = TextAnimationType::Lerp;
    float curAnimTime = 0;
    double curValue = 0, lastValue = 0, targetValue = 0;
    float fontSizeRes = 0;
    std::string head, tail;
    bool skipAnim = true;
    float timer = 0;
    bool startAnim = false;

    void SetTarget(double value);
    void SetString(const std::string& str);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowValue();
    engine::TextMesh* text_ = nullptr;
};

}  // namespace game
