#pragma once
// One zombie type of the roster: its level, whether it is unlocked and what is left to pay for
// the unlock, its prices, its special value and its spawn weight.
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "game/persistence/LocalBindBoolValue.h"
#include "game/persistence/LocalBindDoubleValue.h"
#include "game/refdata/RefCorpse.h"

namespace game {

class CorpseData {
public:
    static constexpr int MaxAdCount = 3;  // most advertisements the zombie screen plans per unlock
    static constexpr const char* LevelKey = "CorpseData_Item{0}";            // {0}: Id
    static constexpr const char* UnlockKey = "SpecialUnlock_Id{0}";          // {0}: Id
    static constexpr const char* UnlockCostKey = "SpecialUnlockCost_Id{0}";  // {0}: Id

    // Reads the level (brought into 1..MaxLevel), binds the unlock and the cost still to pay
    // (by default the full price at the current game level).
    explicit CorpseData(const RefCorpse& ref);
    CorpseData(const CorpseData&) = delete;
    CorpseData& operator=(const CorpseData&) = delete;

    const RefCorpse* RefData;
    LocalBindBoolValue IsUnlock;
    LocalBindDoubleValue UnlockCost;

    int Level() const { return level; }
    bool IsMaxLevel() const { return level >= RefData->MaxLevel; }
    // The type's unlock level has been reached.
    bool CanUse() const;
    bool IsSpecial() const { return RefData->CorpseType != EnumCorpseType::Common; }

    // The price of the next level from `lvl`, and the full unlock price, at the current game
    // level (single precision, as the tables are).
    double GetCost() const { return GetCost(level); }
    double GetCost(int lvl) const;
    double GetMaxUnlockCost() const;
    float GetGainAdd() const { return RefData->GainPerLevel * static_cast<float>(level); }

    bool CanLevelUp() const;
    // Offered only when the coins do not cover the next level.
    bool CanLevelUpByAd() const;
    bool TryLevelUp();
    // Up to `count` levels without paying (at least one, never past MaxLevel).
    void LevelUp(int count);
    // As many levels as 240 s of income pay for, at least one.
    int GetFreeUpgradeLevel() const;

    bool CanUnlockByCoin() const;
    // Pays the cost still left, then unlocks.
    bool TryUnlock();
    bool CanUnlockByAd() const;
    // Takes 240 s of income off the cost still left; unlocks once nothing is left, or at once
    // when `direct`.
    void TryUnlockByAd(bool direct);
    // Unlocked, spawned next, announced.
    void DoUnlock();
    // Level 1, locked unless common, the full unlock price of the game level now.
    void Reset();

    float GetSpecialProperty() const;
    std::string GetSpecialDec() const;
    // Spawn weight: 400 for the common type; a special type grows to 100 at level 13.
    float GetAppear() const;
    // The extra spawn chance the zombie screen shows.
    float GetAppearRate() const;
    // The actor component that serves the type, as the component registry names it.
    std::string_view GetCorpseType() const;
    static std::string_view GetCorpseType(EnumCorpseType type);

    // Raised after every level change and reset.
    engine::Event<CorpseData*> OnLevelUp;

private:
    void SetLevel(int v);

    int level = 1;
};

}  // namespace game
