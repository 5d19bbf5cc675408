#pragma once
// The rate-the-game prompt the rating manager opens at a milestone of play: yes closes it and
// hands over to the platform's rating flow, no only closes it.
#include "game/ui/BaseWindowWrapper.h"

namespace engine {
class Button;
}  // namespace engine

namespace game {

class RateWindow : public BaseWindowWrapper<RateWindow> {
public:
    engine::Button* btnYes = nullptr;
    engine::Button* btnNo = nullptr;

    void InitCtrl() override;

private:
    void OnYes();
    void OnNo();
};

}  // namespace game
