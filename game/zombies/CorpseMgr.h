#pragma once
// The zombie roster: one record per zombie type, the unlock chain, and the choice of the type
// of each zombie sent to the building's entrance. Everything is forgotten when the game level
// rises.
#include <memory>
#include <vector>

#include "game/core/Singleton.h"
#include "game/zombies/CorpseData.h"

namespace game {

class CorpseMgr : public Singleton<CorpseMgr> {
public:
    static constexpr float SpecialZombieBoneRate = 0.25f;  // share of spawns that may be special

    // One record per table row; 0.3 s later it starts following the game level.
    void Init();
    void Tick() {}
    void Clear() {}

    // The common record for Common, else the first of the type; nullptr when none.
    CorpseData* GetCorpseData(EnumCorpseType type) const;
    // The first record unlocked at game level `lvl`, or nullptr.
    CorpseData* GetUnlockCorpseData(int lvl) const;
    // Whether the type before it in the chain (Id - 1) is unlocked; true for the chain's head.
    bool PreDataUnlock(const CorpseData* data) const;
    // The type of the next zombie sent to an entry place: a type just unlocked, once; otherwise
    // common three times in four, and by weight among the unlocked special types.
    CorpseData* GetCreateCorpseData();
    // Whether some type can be levelled up with coins now.
    bool HasUpgrade() const;
    // Levels of the unlocked types over their maximum levels.
    float GetProgress() const;
    int GetUpgradeCount() const;

    void OnGameLevelUp(int level);
    void OnCorpseUnlock(CorpseData* data);

    std::vector<std::unique_ptr<CorpseData>> CorpseDataList;
    CorpseData* CommonCorpseData = nullptr;

    CorpseData* NextCorpseData() const { return nextCorpseData; }
    bool HasNewUpgrade() const { return hasNewUpgrade; }

private:
    void FollowGameLevel();

    CorpseData* nextCorpseData = nullptr;
    bool hasNewUpgrade = false;
    int initLevel = 0;
};

}  // namespace game
