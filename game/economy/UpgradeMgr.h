#pragma once
// All upgrades, in table order, and the summed gain of each effect, read where it applies.
// Common upgrades go back to level 0 with every new game level; epic ones stay.
#include <memory>
#include <vector>

#include "game/core/Singleton.h"
#include "game/economy/UpgradeData.h"

namespace game {

class UpgradeMgr : public Singleton<UpgradeMgr> {
public:
    // One record per table row; 0.3 s later it starts following the game level.
    void Init();
    void Tick() {}
    void Clear() {}

    // The first upgrade whose row Index is `Index`, or nullptr.
    UpgradeData* GetUpgradeData(int Index) const;
    // GainPerLevel x level summed over every upgrade of the item, common and epic.
    float GetGainAdd(EnumUpgradeItem item) const;
    // Whether an upgrade other than a capacity one can be bought now with the own currency.
    bool HasUpgrade() const;
    void OnGameLevelUp(int level);

    std::vector<std::unique_ptr<UpgradeData>> UpgradeList;

private:
    void FollowGameLevel();

    int initLevel = 0;
};

}  // namespace game
