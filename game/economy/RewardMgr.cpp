/*
 * Owns one RewardData per listed kind and turns grants into payouts. AddReward on the coin or
 * diamond record raises RewardAdd, which reaches the handlers here and goes on to the main window,
 * while Tick drives the countdown of the timed boosts.
 */
#include "game/economy/RewardMgr.h"

#include "game/economy/GameMgr.h"
#include "game/screens/MainWindow.h"

namespace game {

void RewardMgr::Init() {
    // Frees the old records, so pointers handed out by GetRewardData before a repeated Init are no
    // longer valid.
    rewardDataList.clear();
    auto add = [this](RewardType type, RewardCategory category) {
        rewardDataList.push_back(std::make_unique<RewardData>(type, category));
        // Points at the heap object, so it stays valid when the vector grows.
        return rewardDataList.back().get();
    };
    add(RewardType::DoubleGet, RewardCategory::Time);
    add(RewardType::DoubleSpeed, RewardCategory::Time);
    add(RewardType::AddCoin, RewardCategory::Once)
        ->RewardAdd.Add(engine::MakeHandler(this, &RewardMgr::OnCoinAdd));
    add(RewardType::Diamond, RewardCategory::Once)
        ->RewardAdd.Add(engine::MakeHandler(this, &RewardMgr::OnDiamondAdd));
    add(RewardType::None, RewardCategory::Once);
}

void RewardMgr::Tick() {
    for (const auto& data : rewardDataList)
        data->Tick();
}

RewardData* RewardMgr::GetRewardData(RewardType type) const {
    for (const auto& data : rewardDataList)
        if (data->Type == type) return data.get();
    return nullptr;
}

void RewardMgr::OnCoinAdd(double seconds) {
    // The main window flies coins and credits seconds of income 1.5 s later.
    if (MainWindow* w = MainWindow::Instance())
        w->AddCoinReward(static_cast<double>(GameMgr::Instance()->GetEarnPerSec()) * seconds);
}

// The cast drops a fraction: 2.9 pays 2 diamonds.
void RewardMgr::OnDiamondAdd(double count) {
    // The main window flies diamonds and credits the whole count 1.5 s later.
    if (MainWindow* w = MainWindow::Instance()) w->AddDiamondReward(static_cast<int>(count));
}

}  // namespace game
