#include "game/zombies/CorpseMgr.h"

#include "engine/core/Random.h"
#include "game/core/Timer.h"
#include "game/core/TimerUpdate.h"
#include "game/economy/GameMgr.h"

namespace game {

void CorpseMgr::Init() {
    CorpseDataList.clear();
    CommonCorpseData = nullptr;
    for (const auto& entry : RefCorpse::cacheMap()) {
        CorpseDataList.push_back(std::make_unique<CorpseData>(*entry.value));
        if (entry.value->CorpseType == EnumCorpseType::Common && !CommonCorpseData)
            CommonCorpseData = CorpseDataList.back().get();
    }
    initLevel = GameMgr::Instance()->GameLevel();
    TimerUpdate::Instance()->AddTimer(
        std::make_shared<Timer>(0.3f, false, 0.0f, [this] { FollowGameLevel(); }));
}

void CorpseMgr::FollowGameLevel() {
    LocalBindIntValue& level = *GameMgr::Instance()->Level;
    level.AddListener(engine::MakeHandler(this, &CorpseMgr::OnGameLevelUp));
    // The start-up level check runs at 0.1 s, before this subscription: a building saved as
    // fallen raises the level unheard, and the old level's types would stay unlocked.
    if (level.Value() != initLevel) OnGameLevelUp(level.Value());
}

CorpseData* CorpseMgr::GetCorpseData(EnumCorpseType type) const {
    if (type == EnumCorpseType::Common) return CommonCorpseData;
    for (const auto& data : CorpseDataList)
        if (data->RefData->CorpseType == type) return data.get();
    return nullptr;
}

CorpseData* CorpseMgr::GetUnlockCorpseData(int lvl) const {
    for (const auto& data : CorpseDataList)
        if (data->RefData->UnlockLevel == lvl) return data.get();
    return nullptr;
}

bool CorpseMgr::PreDataUnlock(const CorpseData* data) const {
    for (const auto& pre : CorpseDataList)
        if (pre->RefData->Id + 1 == data->RefData->Id) return pre->IsUnlock.Value();
    return true;
}

CorpseData* CorpseMgr::GetCreateCorpseData() {
    if (hasNewUpgrade && nextCorpseData) {
        hasNewUpgrade = false;
        return nextCorpseData;
    }
    if (engine::Random::value() > SpecialZombieBoneRate) return CommonCorpseData;
    // The range grows by a full weight of 100 per unlocked special type, whatever its own
    // weight: below level 13 part of it falls on no type and gives a common zombie. Two walks
    // over the roster instead of lists of pairs: the same choice, nothing allocated per spawn.
    float range = 0;
    for (const auto& data : CorpseDataList)
        if (data->IsSpecial() && data->IsUnlock.Value()) range += 100.0f;
    const float x = engine::Random::Range(0.0f, range);
    float sum = 0;
    for (const auto& data : CorpseDataList) {
        if (!data->IsSpecial() || !data->IsUnlock.Value()) continue;
        sum += data->GetAppear();
        if (sum > x) return data.get();
    }
    return CommonCorpseData;
}

bool CorpseMgr::HasUpgrade() const {
    for (const auto& data : CorpseDataList)
        if (data->CanLevelUp()) return true;
    return false;
}

float CorpseMgr::GetProgress() const {
    int levels = 0, maxLevels = 0;
    for (const auto& data : CorpseDataList)
        if (data->IsUnlock.Value()) {
            levels += data->Level();
            maxLevels += data->RefData->MaxLevel;
        }
    return maxLevels > 0 ? static_cast<float>(levels) / static_cast<float>(maxLevels) : 0.0f;
}

int CorpseMgr::GetUpgradeCount() const {
    int levels = 0;
    for (const auto& data : CorpseDataList)
        if (data->IsUnlock.Value()) levels += data->Level();
    return levels;
}

void CorpseMgr::OnGameLevelUp(int) {
    for (const auto& data : CorpseDataList)
        data->Reset();
    nextCorpseData = nullptr;
    hasNewUpgrade = false;
}

void CorpseMgr::OnCorpseUnlock(CorpseData* data) {
    nextCorpseData = data;
    hasNewUpgrade = true;
}

}  // namespace game
