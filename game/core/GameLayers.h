#pragma once
// The game's object layers, named in one table. Templates name layers ("DeadBody", "UI"), and a
// template's layer is checked against these names when it loads, so they are declared before the
// first template is read (RegisterGameComponents does it).
#include <span>

namespace game {

struct GameLayer {
    int index;
    const char* name;
};

class GameLayers {
public:
    static constexpr int Corpse = 8;
    static constexpr int DeadBody = 9;
    // Shield auras: triggers that meet zombies and nothing else, out of every segment's way.
    static constexpr int ShieldAura = 12;

    // The layers the engine names itself ("Default", "UI" and the rest) come first and keep their
    // numbers; the game's own start at 8.
    static std::span<const GameLayer> All();
    // Gives every layer of the table its name; calling it again changes nothing.
    static void Declare();
};

}  // namespace game
