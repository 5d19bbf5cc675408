#pragma once
// What the zombies of this run have done: how many were killed, and how often each special
// ability was used. Counted in memory only, for the headless run's report lines; they start at
// zero with every run.
namespace game {

struct CorpseStats {
    int Killed = 0;          // zombies shot or blown down (not the bombers' own blasts)
    int Raised = 0;          // bodies a mage's ball flew to
    int Laughs = 0;          // laughs that drew the windows' fire
    int CoinDrops = 0;       // coin zombies that paid out
    int Blasts = 0;          // bombers that blew up at the building
    int Shielded = 0;        // zombies taken into a shield aura
    int HitsLaughedOff = 0;  // hits a laughing zombie ignored

    static CorpseStats& Instance();
};

}  // namespace game
