#pragma once
// What the autoplayer could buy now, read from the game's state, and what each buy is worth to
// it: the relative rise of the rate at which it takes the building (half damage to the floors,
// half income), divided by the price. The player saves for the best choice of each purse and
// buys it through the dialogs' buttons once it can pay.
#include <string>
#include <vector>

namespace game {
class BuildLayer;
class CorpseData;
class UpgradeData;
}  // namespace game

namespace app {

struct Choice {
    enum class Kind { Upgrade, Unlock, ZombieLevel, Floor };
    Kind kind = Kind::Upgrade;
    game::UpgradeData* upgrade = nullptr;
    game::CorpseData* corpse = nullptr;
    game::BuildLayer* floor = nullptr;
    // The row's place in its dialog's list, counted among the rows of its page.
    int row = 0;
    bool diamonds = false;
    double price = 0;
    double gain = 0;
    double score = 0;  // gain per coin (or per diamond)
    int nextLevel = 0;
    // Stable name of the thing at its next level, for the wait clocks.
    std::string Key() const;
    std::string What() const;
    bool Affordable() const;
};

// How the player sends: whether it comes back only now and then (then capacity is all that
// counts about the stock).
struct SendStyle {
    bool rare = false;
};

// Every choice on offer now, best score first within each purse. `out` is reused.
void ListChoices(const SendStyle& style, std::vector<Choice>& out);
// The best choice of a purse, or nullptr.
const Choice* Best(const std::vector<Choice>& list, bool diamonds);

}  // namespace app
