#pragma once
// Plays the battle headless the way a steady player holds the create button of the main screen:
// it presses the real button through the event system at its place on screen once the stock is
// full, holds it while zombies go out, and lets go as the stock runs dry. It reports each floor
// that falls and each change of level as a line of text; a floor's line also tells how many
// zombies were killed so far and how often each special ability was used.
#include <functional>
#include <string>

#include "game/core/MsgArgs.h"

namespace game {

class BattleAutoplay {
public:
    explicit BattleAutoplay(std::function<void(const std::string&)> print);
    ~BattleAutoplay();
    BattleAutoplay(const BattleAutoplay&) = delete;
    BattleAutoplay& operator=(const BattleAutoplay&) = delete;

    // One frame of the player's hand, before the frame itself runs.
    void Step(float dt);
    // Lets go of the button if it is held.
    void Release();

    int Sent() const { return sent; }
    int Floors() const { return floorsFallen; }
    int Levels() const { return levelsRisen; }

private:
    void OnLayerDeath(const MsgArgs& objs);
    void OnLevelChange(int level);
    // A line with the game time; a floor's line adds the zombies inside and the coins.
    void Line(const std::string& what, bool withBuilding = true);

    std::function<void(const std::string&)> print;
    bool holding = false;
    int sentBefore = -1;  // the button's all-time count when the hand first found it
    int sent = 0;
    int floorsFallen = 0;
    int levelsRisen = 0;
};

}  // namespace game
