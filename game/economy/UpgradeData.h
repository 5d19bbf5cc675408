#pragma once
// One upgrade of the upgrade table with its level: what the next level costs, what it gains,
// and how it is bought (coins or diamonds by its type, or levels for an advertisement).
#include "engine/core/Event.h"
#include "game/refdata/RefUpgradeData.h"

namespace game {

class UpgradeData {
public:
    static constexpr const char* LevelKey = "upgrade_Item{0}";  // {0}: the row's Index

    // Reads the saved level, brought into 0..MaxLevel (and saved so) when it lies outside.
    explicit UpgradeData(const RefUpgradeData& ref);
    UpgradeData(const UpgradeData&) = delete;
    UpgradeData& operator=(const UpgradeData&) = delete;

    const RefUpgradeData* RefData;

    int Level() const { return level; }
    bool IsMaxLevel() const { return level >= RefData->MaxLevel; }

    // The price of the level after `lvl`: diamonds for an epic upgrade, coins for a common one.
    double GetCost() const { return GetCost(level); }
    double GetCost(int lvl) const;
    float GetGainAdd() const { return RefData->GainPerLevel * static_cast<float>(level); }

    bool CanLevelUpByCoin() const;
    // Offered only for a common upgrade the coins cannot pay.
    bool CanLevelUpByAd() const;
    bool TryLevelUp();
    // Adds up to `count` levels without paying (at least one, never past MaxLevel); counts as
    // one research however many.
    void LevelUp(int count);
    // How many levels one advertisement grants: as many as 240 s of income pay for (100
    // diamonds' worth for an epic one), at least one.
    int GetFreeUpgradeLevel() const;
    // A common upgrade goes back to level 0; an epic one is kept.
    void Reset();

    // Raised with the new level after every change and reset.
    engine::Event<int> OnLevelUp;

private:
    void SetLevel(int v);

    int level = 0;
};

}  // namespace game
