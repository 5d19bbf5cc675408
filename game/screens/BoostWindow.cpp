/*
 * Turns one opening of the window into one numbered offer and pays that number at most once. Open
 * picks the type and the amount, while OnPreOpen raises the number and starts the wait for the
 * close button. A tap on the collect button hands number, type and amount to the video's callback,
 * so SuccessAd depends on nothing a later opening may change. The cover over the collect button is
 * refreshed every frame while the window is open, and also by the RewardAdLoad message.
 */
#include "game/screens/BoostWindow.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/core/Send.h"
#include "game/core/Timer.h"
#include "game/core/TimerUpdate.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/economy/GameMgr.h"
#include "game/economy/RewardData.h"
#include "game/economy/RewardMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/refdata/RefLanguage.h"
#include "game/ui/WindowMgr.h"

namespace game {
namespace {

void SetShown(engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

// `root` must not be null. A path the template lacks gives nullptr, which SetShown accepts.
engine::GameObject* Child(engine::GameObject* root, const char* path) {
    engine::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

}  // namespace

void BoostWindow::InitCtrl() {
    engine::GameObject* go = gameObject();
    txtContent = Util::GetChildControl<engine::Text>(go, "Root/BG/txtContent");
    txtAdd = Util::GetChildControl<engine::Text>(go, "Root/BG/BG2/txtCount");
    goDoubleGet = Child(go, "Root/BG/BG2/Image_autoCollect");
    goSpeed = Child(go, "Root/BG/BG2/Image_speed");
    goCoin = Child(go, "Root/BG/BG2/Image_coin");
    btnCollect = Util::GetChildControl<engine::Button>(go, "Root/BG/btnAutoCollect");
    goNoneAd = Child(go, "Root/BG/btnAutoCollect/None");
    btnClose = Util::GetChildControl<engine::Button>(go, "Root/BG/btnClose");
    if (btnCollect)
        btnCollect->onClick.Add(engine::MakeHandler(this, &BoostWindow::OnCollectClick));
    if (btnClose) btnClose->onClick.Add(engine::MakeHandler(this, &BoostWindow::OnCloseClick));
}

// The controls are set after OpenWindow, because until InitCtrl has run their pointers are null
// and the setters would skip them.
void BoostWindow::Open(RewardType type) {
    if (!AdManager::Instance()->IsRewardADReady()) return;
    rewardType = type;
    WindowMgr::Instance()->OpenWindow<BoostWindow>();
    SetShown(goDoubleGet, type == RewardType::DoubleGet);
    SetShown(goSpeed, type == RewardType::DoubleSpeed);
    SetShown(goCoin, type == RewardType::AddCoin);
    std::string add;
    switch (type) {
        case RewardType::DoubleSpeed:
            rewardCount = RewardMgr::RewardDoubleSpeedTime;
            add =
                RefLanguage::GetValueParam("僵尸能量 x2 for {0}s", RewardMgr::RewardDoubleSpeedTime)
                    .value_or("");
            break;
        case RewardType::DoubleGet:
            // The same sum, base time plus upgrade gain, goes into the label and the payment, so
            // the player gets the seconds shown.
            rewardCount = RewardMgr::RewardDoubleGetTime +
                          UpgradeMgr::Instance()->GetGainAdd(EnumUpgradeItem::VideoTime);
            add = RefLanguage::GetValueParam("收益 x2 for {0}s", rewardCount).value_or("");
            break;
        case RewardType::AddCoin:
            // rewardCount keeps the time, not the coins; only the label multiplies it by the
            // income. A time of 60 at 5 coins per second shows 300, yet 60 is what AddReward
            // receives.
            rewardCount = RewardMgr::RewardCoinTime;
            add = ToolMgr::GetCoinString(
                "+", RewardMgr::RewardCoinTime * GameMgr::Instance()->GetEarnPerSec(), "", 0);
            break;
        default:
            engine::Log::Error("not add: " + std::string(EnumName(type)));
            return;
    }
    if (txtAdd) txtAdd->SetText(add);
}

// The number must rise before the timer is made, since the timer's action captures it to recognise
// its own opening.
void BoostWindow::OnPreOpen() {
    ++offer_;
    RefreshNoneAd();
    if (btnClose) SetShown(btnClose->gameObject(), false);
    if (closeTimer_) closeTimer_->Cancel();
    // A timer of an earlier open must not show this open's close button early.
    closeTimer_ = std::make_shared<Timer>(CloseShowDelay, [this, offer = offer_] {
        if (offer == offer_ && btnClose) SetShown(btnClose->gameObject(), true);
    });
    TimerUpdate::Instance()->AddTimer(closeTimer_);
}

void BoostWindow::InitMsg() {
    if (listening_) return;
    listening_ = true;
    Send::RegisterMsg(SendType::RewardAdLoad,
                      engine::MakeHandler(this, &BoostWindow::OnRewardAdLoad));
}

// The handler is built again from the same object and method as in InitMsg, so the two calls must
// keep naming the same pair. Send may already be gone here, hence the HasInstance test.
void BoostWindow::ClearMsg() {
    if (!listening_) return;
    listening_ = false;
    if (Send::HasInstance())
        Send::UnregisterMsg(SendType::RewardAdLoad,
                            engine::MakeHandler(this, &BoostWindow::OnRewardAdLoad));
}

void BoostWindow::Update() {
    // Nothing announces a video that finishes loading, so the cover follows the network here.
    if (hasOpen) RefreshNoneAd();
}

void BoostWindow::OnRewardAdLoad(const MsgArgs&) {
    RefreshNoneAd();
}

void BoostWindow::RefreshNoneAd() {
    SetShown(goNoneAd, !AdManager::Instance()->IsRewardADReady());
}

void BoostWindow::OnCollectClick() {
    // Both counters start at 0 and the first opening makes offer_ 1, so a fresh offer never looks
    // paid.
    if (!hasOpen || paidOffer_ == offer_) return;
    AdManager::Instance()->ShowRewardAD(std::string(EnumName(rewardType)),
                                        [this, offer = offer_, type = rewardType,
                                         count = rewardCount] { SuccessAd(offer, type, count); });
}

void BoostWindow::SuccessAd(int offer, RewardType type, double count) {
    // A video watched to the end pays its offer even if the window was closed meanwhile (the
    // building fell), and only once however often the button was tapped.
    if (paidOffer_ >= offer) return;
    paidOffer_ = offer;
    if (RewardData* data = RewardMgr::Instance()->GetRewardData(type)) data->AddReward(count);
    // A late callback for an earlier offer must not close the window on the offer now showing.
    if (hasOpen && offer == offer_) CloseWindow();
}

void BoostWindow::OnCloseClick() {
    CloseWindow();
}

}  // namespace game
