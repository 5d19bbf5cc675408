#pragma once
// Pays the income earned while the game was away: a tenth of the income per second for at most
// an hour of absence, after at least two minutes away and only when it comes to 20 coins or
// more; twice as much for a video. The clock asks it at every open and every return.
//
// One absence pays once: while an offer waits (the second before the window shows, or the
// window itself) a further return offers nothing more, an absence already looked at is not
// looked at again, and every way the window closes pays what is still owed exactly once.
#include <memory>

#include "engine/core/DateTime.h"
#include "game/core/MsgArgs.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class Timer;

class OfflineWindow : public BaseWindowWrapper<OfflineWindow> {
public:
    static constexpr double MinAwaySeconds = 120;
    static constexpr double MaxAwaySeconds = 3600;
    static constexpr float IncomeShare = 0.1f;
    static constexpr double MinReward = 20;
    static constexpr float OpenDelay = 1.0f;

    // The coins offered for the last absence.
    double reward = 0;

    engine::Text* txtGet = nullptr;
    engine::Button* btnCollect = nullptr;
    engine::GameObject* goNoneAd = nullptr;
    engine::Button* btnClose = nullptr;

    // Works out the offer for the time away and shows it a second later.
    void TryOpen();
    // Shows an offer of `coins` at once (what TryOpen does a second after the return).
    void Offer(double coins);
    // An offer is made and not paid yet.
    bool IsPending() const { return pending_; }

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnPreClose() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override;

private:
    void OnCollectClick();
    void OnCloseClick();
    void Success();
    // Pays the offer `times` over, if it is still owed.
    void Collect(int times);
    void RefreshNoneAd();
    void OnRewardAdLoad(const MsgArgs& objs);

    bool pending_ = false;
    bool leaveSeen_ = false;
    engine::DateTime seenLeave_;
    std::shared_ptr<Timer> openTimer_;
    bool listening_ = false;
};

}  // namespace game
