#pragma once
// A button that slides in from a screen edge and back out: its child "Root" moves 200 units in
// from the left or the right in 0.3 s.
#include <functional>

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace game {

class BaseMoveBtn : public engine::Component {
public:
    static constexpr float Offset = 200;
    static constexpr float MoveTime = 0.3f;

    engine::RectTransform* root = nullptr;

    bool OnLeft() const { return onLeft_; }
    void SetOnLeft(bool v) { onLeft_ = v; }

    virtual void Init(bool onLeft);
    virtual void Show();
    virtual void Hide(std::function<void()> onComplete);

private:
    bool onLeft_ = false;
    engine::Tween move_;
};

}  // namespace game
