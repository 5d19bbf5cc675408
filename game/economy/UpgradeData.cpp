/*
 * Prices, sells and stores the levels of one upgrade. TryLevelUp checks the balance, takes the
 * price and hands over to LevelUp, which also serves grants that cost nothing. Each level change
 * goes through SetLevel into LocalDataBuffer before listeners, tasks and the Upgrade message hear
 * of it, so they read the new level.
 */
#include "game/economy/UpgradeData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/core/UtilityText.h"
#include "game/economy/GameMgr.h"
#include "game/economy/LevelSteps.h"
#include "game/economy/TaskMgr.h"
#include "game/persistence/LocalDataBuffer.h"

namespace game {
namespace {

bool IsEpic(const RefUpgradeData* ref) {
    return ref->UpgradeType == EnumUpgradeType::Epic;
}

std::string KeyOf(const RefUpgradeData* ref) {
    return Utility::Text::Format(UpgradeData::LevelKey, ref->Index);
}

}  // namespace

UpgradeData::UpgradeData(const RefUpgradeData& ref) : RefData(&ref) {
    level = LocalDataBuffer::GetInt(KeyOf(RefData), 0);
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. A saved
    // 12 with MaxLevel 10 becomes 10.
    if (level > RefData->MaxLevel || level < 0)
        SetLevel(std::clamp(level, 0, std::max(RefData->MaxLevel, 0)));
}

void UpgradeData::SetLevel(int v) {
    level = v;
    LocalDataBuffer::SetInt(KeyOf(RefData), level);
}

double UpgradeData::GetCost(int lvl) const {
    // Epic prices grow linearly: BaseCost 10 and CostAdd 5 make level 3 cost 25.
    if (IsEpic(RefData))
        return static_cast<double>(RefData->BaseCost + RefData->CostAdd * static_cast<float>(lvl));
    // Common prices grow geometrically: BaseCost 100, CostAdd 1.5 and factor 1 make level 2 cost
    // 225.
    const double power = ToolMgr::Pow(static_cast<double>(RefData->CostAdd), lvl);
    const float factor = GameMgr::Instance()->LevelFactor();
    return power * static_cast<double>(RefData->BaseCost) * static_cast<double>(factor);
}

bool UpgradeData::CanLevelUpByCoin() const {
    if (IsMaxLevel()) return false;
    GameMgr* game = GameMgr::Instance();
    if (IsEpic(RefData)) return GetCost(level) <= game->Diamond->Value();
    return game->Coin->Value() >= GetCost(level);
}

bool UpgradeData::CanLevelUpByAd() const {
    if (IsEpic(RefData) || IsMaxLevel() || CanLevelUpByCoin()) return false;
    return GameMgr::Instance()->Coin->Value() < GetCost(level);
}

bool UpgradeData::TryLevelUp() {
    if (!CanLevelUpByCoin()) return false;
    GameMgr* game = GameMgr::Instance();
    if (IsEpic(RefData))
        game->Diamond->SetValue(game->Diamond->Value() - static_cast<int>(GetCost(level)));
    else
        game->Coin->SetValue(game->Coin->Value() - GetCost(level));
    // Comes after the payment, because GetCost(level) would already give the following level's
    // price.
    LevelUp(1);
    return true;
}

void UpgradeData::LevelUp(int count) {
    if (level >= RefData->MaxLevel) return;
    // A count below one would take levels away and still count as research.
    if (count < 1) {
        engine::Log::Warning("UpgradeData.LevelUp: count " + std::to_string(count) + " ignored");
        return;
    }
    // Capping count first keeps the sum from overflowing: level 3, MaxLevel 10 and a count of two
    // billion give min(13, 10) = 10.
    SetLevel(std::min(level + std::min(count, RefData->MaxLevel), RefData->MaxLevel));
    OnLevelUp.Invoke(level);
    TaskMgr::Instance()->AddTaskProgress(TaskTarget::ResearchTimes, 1);
    Send::SendMsg(SendType::Upgrade, this);
}

int UpgradeData::GetFreeUpgradeLevel() const {
    const float budget = IsEpic(RefData) ? 100.0f : GameMgr::Instance()->GetEarnPerSec() * 240.0f;
    // An income of 5 gives a budget of 1200; prices 500, 600 and 700 then yield 2 levels, as the
    // third brings the sum to 1800.
    return LevelsWithin(budget, level, RefData->MaxLevel, [this](int l) { return GetCost(l); });
}

void UpgradeData::Reset() {
    if (IsEpic(RefData)) return;
    SetLevel(0);
    OnLevelUp.Invoke(0);
    Send::SendMsg(SendType::Upgrade, this);
}

}  // namespace game
