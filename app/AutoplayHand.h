#pragma once
// The steady player's hand for a run with --autoplay: it joins once start-up is over, steps
// before each frame, and prints its lines and a summary at the end.
#include <memory>

namespace game {
class BattleAutoplay;
}

namespace app {

class AutoplayHand {
public:
    explicit AutoplayHand(bool on);
    ~AutoplayHand();
    AutoplayHand(const AutoplayHand&) = delete;
    AutoplayHand& operator=(const AutoplayHand&) = delete;

    void Step(float dt);
    // Lets go of the button, if held, and presses nothing this frame.
    void LetGo();
    // Prints what the hand did; then it lets go.
    void Finish();

private:
    bool on;
    std::unique_ptr<game::BattleAutoplay> player;
};

}  // namespace app
