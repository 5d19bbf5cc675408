#pragma once
// The rewards the boost dialog, the tips and the tasks hand out: two boosts that run for a time
// (double income, double zombie power) and two grants (coins as seconds of income, diamonds).
#include <memory>
#include <vector>

#include "game/core/Singleton.h"
#include "game/economy/RewardData.h"

namespace game {

class RewardMgr : public Singleton<RewardMgr> {
public:
    static constexpr int RewardCoinTime = 240;         // seconds of income in a coin grant
    static constexpr int RewardDoubleGetTime = 180;    // base length of a double-income boost
    static constexpr int RewardDoubleSpeedTime = 120;  // length of a double-power boost

    // DoubleGet, DoubleSpeed, AddCoin, Diamond and None, with their saved values.
    void Init();
    void Tick();
    void Clear() {}

    // The first record of the type, or nullptr (RemoveAds has none).
    RewardData* GetRewardData(RewardType type) const;

    // A coin grant of `seconds` of income and a diamond grant, paid out by the main window.
    void OnCoinAdd(double seconds);
    void OnDiamondAdd(double count);

    std::vector<std::unique_ptr<RewardData>> rewardDataList;
};

}  // namespace game
