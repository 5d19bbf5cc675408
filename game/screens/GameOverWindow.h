#pragma once
// The end-of-game screen: its next button closes it and brings the main screen back. The game
// does not open it yet; it is kept ready with its template.
#include "game/ui/BaseWindowWrapper.h"

namespace engine {
class Button;
}  // namespace engine

namespace game {

class GameOverWindow : public BaseWindowWrapper<GameOverWindow> {
public:
    engine::Button* btnNext = nullptr;

    void InitCtrl() override;

private:
    void OnNext();
};

}  // namespace game
