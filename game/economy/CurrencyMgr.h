#pragma once
// A general store of gold and diamonds from the framework. The game keeps its money in GameMgr
// (Coin, Diamond); this store is brought up at start-up and otherwise left alone. Both balances
// are written straight to the saved-value cache on every change and announced on the bus.
#include "game/core/Singleton.h"

namespace game {

class CurrencyMgr : public Singleton<CurrencyMgr> {
public:
    static constexpr const char* GOLD = "Gold";
    static constexpr const char* DiamondKey = "DiamondKey";

    // Reads both balances and sends GoldChange [gold, gold].
    void Init();
    void Clear() {}

    double Gold() const { return gold; }
    // Saves and sends GoldChange [new - old, new]. A sum past the largest double stays at it.
    void SetGold(double value);
    int Diamond() const { return diamond; }
    // Saves and sends DiamondChange [new - old as double, new].
    void SetDiamond(int value);

    void AddGold(double value) { SetGold(gold + value); }
    void AddDiamond(int value) { SetDiamond(diamond + value); }
    // Spends if the balance covers it; otherwise changes nothing, says so and returns false.
    bool MinusGold(double value);
    bool MinusDiamond(int value);
    bool IsCanMinusGold(double value) const { return value <= gold; }
    bool IsCanMinusDiamond(int value) const { return diamond >= value; }

private:
    double gold = 0;
    int diamond = 0;
};

}  // namespace game
