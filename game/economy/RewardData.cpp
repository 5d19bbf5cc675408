#include "game/economy/RewardData.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/Send.h"
#include "game/core/UtilityText.h"
#include "game/economy/GameMgr.h"
#include "game/persistence/LocalDataBuffer.h"

namespace game {

RewardData::RewardData(RewardType type, RewardCategory category)
    : Type(type),
      Category(category),
      key(Utility::Text::Format(RewardTimeKey, EnumName(type))),
      rewardValue(LocalDataBuffer::GetDouble(key, 0)) {}

void RewardData::SetRewardValue(double value) {
    rewardValue = GameMgr::FiniteCoin(value, rewardValue);
    LocalDataBuffer::SetDouble(key, rewardValue);
    RewardValueChange.Invoke(rewardValue);
    if (rewardValue <= 0) Send::SendMsg(SendType::RewardDataStateChange, this);
}

void RewardData::AddReward(double value) {
    SetRewardValue(rewardValue + value);
    RewardAdd.Invoke(value);
    Send::SendMsg(SendType::RewardDataStateChange, this);
}

void RewardData::UseReward(double count) {
    if (count > rewardValue) {
        engine::Log::Error(
            Utility::Text::Format("Use Fail! left:{0}  to use:{1}", rewardValue, count));
        return;
    }
    SetRewardValue(rewardValue - count);
    RewardUse.Invoke(count);
}

void RewardData::Tick() {
    if (Category != RewardCategory::Time || rewardValue <= 0) return;
    timer += engine::Time::deltaTime();
    if (timer > 1.0f) {
        timer = 0;
        SetRewardValue(rewardValue - 1);
    }
}

}  // namespace game
