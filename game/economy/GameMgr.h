#pragma once
// The three numbers the economy turns on: the game level, the coins and the diamonds. It turns
// the zombies standing in the building into coins ten times a second, shows the income once a
// second, and raises the game level once the current building has fallen.
#include <memory>

#include "game/core/SingletonMonoBehavior.h"
#include "game/persistence/LocalBindDoubleValue.h"
#include "game/persistence/LocalBindIntValue.h"

namespace game {

class RewardData;

class GameMgr : public SingletonMonoBehavior<GameMgr> {
public:
    static constexpr int AddFrequency = 10;               // income steps per second
    static constexpr float CorpseBaseEarn = 0.1f;         // coins a second per zombie, level 1
    static constexpr float CorpseBasePower = 1.0f;        // damage per zombie per strike
    static constexpr float CorpseBaseAttackSpeed = 1.0f;  // strikes per second
    static constexpr int MaxLevel = 4;

    // Made by Init, bound to "GameLevel", "GameCoin" and "GameDiamond"; other managers read,
    // write and listen to them directly.
    std::unique_ptr<LocalBindIntValue> Level;
    std::unique_ptr<LocalBindDoubleValue> Coin;
    std::unique_ptr<LocalBindIntValue> Diamond;

    // Binds the values and, 0.1 s later, checks whether the saved building has already fallen.
    void Init();
    void Tick();

    // Coins per second now, from the zombies in the current building.
    float GetEarnPerSec();
    // Coins per second that `count` zombies in the building earn now (single precision).
    float GetIncomePerCorpse(int count);
    // One income step: a tenth of the income per second.
    void AddCoin();
    void ShowIncome();
    // Raises the level when the scene on screen is of the current level and its building is down.
    void CheckLevel();
    // Up by one (never past 4) with the coins back to 0.
    void LevelUp();

    // The double-income boost, looked up once it exists and kept.
    RewardData* DoubleGetRewardData();

    // 10^(level - 1) in single precision: scales zombie prices, common upgrade prices, the coin
    // zombie's payout and the income.
    static float LevelFactor(int level);
    float LevelFactor() const { return LevelFactor(Level ? Level->Value() : 1); }
    int GameLevel() const { return Level ? Level->Value() : 1; }

    // The largest balance a save keeps: doubles are saved with 15 significant digits, and the
    // largest double itself would be written rounded up, past what a double can read back.
    static constexpr double MaxCoin = 1.79769313486231e308;
    // A balance stays a finite number a save can keep: a NaN leaves `fallback`, an overflow
    // stops at MaxCoin (or -MaxCoin).
    static double FiniteCoin(double value, double fallback);
    static double FiniteSum(double balance, double amount) {
        return FiniteCoin(balance + amount, balance);
    }

    // What the income and the level check read of the level scene on screen. The level scene
    // keeps these current as it enters, as zombies go into the building, run and as it falls;
    // with no scene (level 0) there is nothing to earn and nothing to check.
    void SetCurLevel(int sceneLevel) { curLevel = sceneLevel; }
    void SetBuildingAlive(bool alive) { buildingAlive = alive; }
    void SetBuildingCorpseCount(int count) { buildingCorpseCount = count; }
    void SetRunBonus(float value) { runBonus = value; }
    int CurLevel() const { return curLevel; }
    bool BuildingAlive() const { return buildingAlive; }
    int BuildingCorpseCount() const { return buildingCorpseCount; }
    float RunBonus() const { return runBonus; }

private:
    float timer = 0;
    float showTimer = 0;
    RewardData* doubleGetRewardData = nullptr;

    int curLevel = 0;
    bool buildingAlive = true;
    int buildingCorpseCount = 0;
    float runBonus = 1.0f;
};

}  // namespace game
