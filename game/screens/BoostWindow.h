#pragma once
// The offer of the main screen's flying reward: double income or double zombie power for a
// while, or a lump of coins, for one rewarded video. It opens only when a video is loaded; its
// close button shows 1.5 s after it opens, so the offer is seen before it can be waved away.
#include <memory>

#include "game/core/MsgArgs.h"
#include "game/refdata/RewardType.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class Timer;

class BoostWindow : public BaseWindowWrapper<BoostWindow> {
public:
    static constexpr float CloseShowDelay = 1.5f;

    RewardType rewardType = RewardType::None;
    double rewardCount = 0;

    engine::Text* txtContent = nullptr;
    engine::Text* txtAdd = nullptr;
    engine::GameObject* goDoubleGet = nullptr;
    engine::GameObject* goSpeed = nullptr;
    engine::GameObject* goCoin = nullptr;
    engine::Button* btnCollect = nullptr;
    engine::GameObject* goNoneAd = nullptr;
    engine::Button* btnClose = nullptr;

    // Opens the offer for `type`; without a loaded video nothing opens and the offer is lost.
    void Open(RewardType type);

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override;

private:
    void OnCollectClick();
    void OnCloseClick();
    // Pays the offer `offer` for a watched video, once, and closes the window.
    void SuccessAd(int offer, RewardType type, double count);
    void RefreshNoneAd();
    void OnRewardAdLoad(const MsgArgs& objs);

    std::shared_ptr<Timer> closeTimer_;
    // Each open is a new offer; a video pays only an offer not paid yet.
    int offer_ = 0;
    int paidOffer_ = 0;
    bool listening_ = false;
};

}  // namespace game
