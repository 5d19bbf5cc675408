#pragma once
// One kind of reward with its saved value: for a boost the seconds it has left, counted down by
// play time; for a grant the total granted so far. A running boost resumes after a restart with
// the time it had left.
#include <string>

#include "engine/core/Event.h"
#include "game/economy/RewardCategory.h"
#include "game/refdata/RewardType.h"

namespace game {

class RewardData {
public:
    static constexpr const char* RewardTimeKey = "RewardTimeKey_type{0}";  // {0}: the type's name

    RewardData(RewardType type, RewardCategory category);
    RewardData(const RewardData&) = delete;
    RewardData& operator=(const RewardData&) = delete;

    const RewardType Type;
    const RewardCategory Category;

    double RewardValue() const { return rewardValue; }
    // Saves, raises RewardValueChange, and at 0 or less sends RewardDataStateChange.
    void SetRewardValue(double value);
    bool IsReward() const { return rewardValue > 0; }

    // Adds to what is left (or to the total) and sends RewardDataStateChange.
    void AddReward(double value);
    // Takes `count` off; more than is left is logged and changes nothing.
    void UseReward(double count);
    // A boost's countdown: one second off per second of play, whatever the frame rate.
    void Tick();

    engine::Event<double> RewardAdd;
    engine::Event<double> RewardUse;
    engine::Event<double> RewardValueChange;

private:
    std::string key;
    double rewardValue = 0;
    float timer = 0;
};

}  // namespace game
