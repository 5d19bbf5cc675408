#pragma once
// Makes a toggle a sliding switch: the "Finger" child slides right and the background turns
// green when it is on, left and grey-violet when off, over 0.8 s.
#include "engine/anim/Tween.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine {
class Image;
class RectTransform;
class Toggle;
}  // namespace engine

namespace game {

class ToggleProxy : public engine::Component {
public:
    float duration = 0.8f;
    engine::Image* imgBg = nullptr;
    engine::RectTransform* rtFinger = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::Vector2 leftPos{-20, 0};
    engine::Vector2 rightPos{20, 0};
    engine::Color onColor{0, 1, 0, 1};
    engine::Color offColor;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnValueChanged(bool isOn);
    engine::Tween move_, colour_;
};

}  // namespace game
