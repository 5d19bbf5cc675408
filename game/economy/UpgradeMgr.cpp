/*
 * Builds one upgrade record per table row and answers lookups, gain sums and affordability by
 * walking that list in order. Until Init has filled it, lookups give nullptr and sums 0. A delayed
 * timer then ties the records to the game level, whose listener resets them.
 */
#include "game/economy/UpgradeMgr.h"

#include "game/core/Timer.h"
#include "game/core/TimerUpdate.h"
#include "game/economy/GameMgr.h"

namespace game {

void UpgradeMgr::Init() {
    // Destroys the old records, so pointers handed out by GetUpgradeData do not survive another
    // Init.
    UpgradeList.clear();
    for (const auto& entry : RefUpgradeData::cacheMap())
        UpgradeList.push_back(std::make_unique<UpgradeData>(*entry.value));
    // The baseline FollowGameLevel compares with to catch a change made before it subscribes.
    initLevel = GameMgr::Instance()->GameLevel();
    TimerUpdate::Instance()->AddTimer(
        std::make_shared<Timer>(0.3f, false, 0.0f, [this] { FollowGameLevel(); }));
}

void UpgradeMgr::FollowGameLevel() {
    LocalBindIntValue& level = *GameMgr::Instance()->Level;
    level.AddListener(engine::MakeHandler(this, &UpgradeMgr::OnGameLevelUp));
    // The start-up level check runs at 0.1 s, before this subscription: a building saved as
    // fallen raises the level unheard, and the old level's upgrades would carry over.
    if (level.Value() != initLevel) OnGameLevelUp(level.Value());
}

UpgradeData* UpgradeMgr::GetUpgradeData(int Index) const {
    for (const auto& data : UpgradeList)
        if (data->RefData->Index == Index) return data.get();
    return nullptr;
}

float UpgradeMgr::GetGainAdd(EnumUpgradeItem item) const {
    float sum = 0;
    for (const auto& data : UpgradeList)
        if (data->RefData->UpgradeItem == item) sum += data->GetGainAdd();
    return sum;
}

bool UpgradeMgr::HasUpgrade() const {
    for (const auto& data : UpgradeList)
        if (data->RefData->UpgradeItem != EnumUpgradeItem::GrowCapacity && data->CanLevelUpByCoin())
            return true;
    return false;
}

// Also runs when the level is assigned the value it already has.
void UpgradeMgr::OnGameLevelUp(int) {
    for (const auto& data : UpgradeList)
        data->Reset();
}

}  // namespace game
