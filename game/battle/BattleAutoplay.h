#pragma once
// Plays the battle headless the way a steady player holds the create button: zombies go out one
// every HoldInterval while the stock lasts, then the button is let go until the stock is full
// again (it refills one every RefillInterval once RefillPause has passed since the last zombie).
// It reports each floor that falls and each change of level as a line of text.
//
// The main screen's create button takes this over once it exists; until then this is how a run
// without a window sends zombies.
#include <functional>
#include <string>

#include "game/core/MsgArgs.h"

namespace game {

class BattleAutoplay {
public:
    static constexpr int Stock = 8;
    static constexpr float RefillPause = 1.0f;
    static constexpr float RefillInterval = 0.25f;
    static constexpr float HoldInterval = 1.0f / 3.0f;

    explicit BattleAutoplay(std::function<void(const std::string&)> print);
    ~BattleAutoplay();
    BattleAutoplay(const BattleAutoplay&) = delete;
    BattleAutoplay& operator=(const BattleAutoplay&) = delete;

    // One frame of the player's hand, before the frame itself runs.
    void Step(float dt);

    int Sent() const { return sent; }
    int Floors() const { return floorsFallen; }
    int Levels() const { return levelsRisen; }

private:
    void OnLayerDeath(const MsgArgs& objs);
    void OnLevelChange(int level);
    // A line with the game time; a floor's line adds the zombies inside and the coins.
    void Line(const std::string& what, bool withBuilding = true);

    std::function<void(const std::string&)> print;
    int stock = Stock;
    bool holding = true;
    float sinceSend = 0;  // since the last zombie went out
    float refillTimer = 0;
    float holdTimer = HoldInterval;  // the first press sends at once
    int sent = 0;
    int floorsFallen = 0;
    int levelsRisen = 0;
};

}  // namespace game
