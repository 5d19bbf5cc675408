#pragma once
// A tip button at the side of the main screen: it slides in with an entry of the information
// table, nods every 20 s to be noticed, opens the entry's dialog when tapped, and slides out
// after 200 s if left alone. Once out it goes back to the pool and leaves the main screen's list.
#include <functional>

#include "game/ui/BaseMoveBtn.h"

namespace engine {
class Animator;
class Button;
class Image;
}  // namespace engine

namespace game {

class RefInformation;

class InformationItem : public BaseMoveBtn {
public:
    static constexpr float ShowTime = 200.0f;
    static constexpr float AnimInterval = 20.0f;
    // How long one nod lasts before the animator is let go back to rest.
    static constexpr float AnimLength = 1.2f;

    engine::Image* imgIcon = nullptr;
    engine::Button* btn = nullptr;
    engine::Animator* anim = nullptr;
    bool hasInit = false;
    const RefInformation* refInformation = nullptr;
    float timer = 0;
    float animTimer = 0;

    void Init(bool onLeft) override;
    void Show() override;
    // Slides out, then goes back to the pool, leaves the main screen's list and runs
    // `onComplete` if given. A second call while it slides out changes nothing.
    void Hide(std::function<void()> onComplete) override;
    void SetData(const RefInformation* data) { refInformation = data; }
    bool IsHiding() const { return hiding_; }

    void Update() override;

private:
    void OnBtnClick();
    void OnHidden();

    bool hiding_ = false;
    bool nodding_ = false;
    // Run once the button has slid out (kept here: the slide's own action stays small).
    std::function<void()> hideAction_;
};

}  // namespace game
