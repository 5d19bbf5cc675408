#include "game/economy/RewardData.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/RateSteps.h"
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
    // The part of a second a frame leaves over counts toward the next one, so a boost lasts as
    // many seconds of play on a slow phone as on a fast one.
    for (int n = TakeRateSteps(timer, engine::Time::deltaTime(), 1.0f); n > 0; --n) {
        SetRewardValue(rewardValue - 1);
        if (rewardValue <= 0) {
            timer = 0;  // a new grant counts its first second whole
            break;
        }
    }
}

}  // namespace game
