#include "game/screens/OfflineWindow.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/core/Send.h"
#include "game/core/TimeMgr.h"
#include "game/core/Timer.h"
#include "game/core/TimerUpdate.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/economy/GameMgr.h"
#include "game/screens/MainWindow.h"
#include "game/ui/WindowMgr.h"

namespace game {
namespace {

void SetShown(engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

}  // namespace

void OfflineWindow::InitCtrl() {
    engine::GameObject* go = gameObject();
    txtGet = Util::GetChildControl<engine::Text>(go, "Root/BG/missionsBg/txtCount");
    btnCollect = Util::GetChildControl<engine::Button>(go, "Root/BG/btnCollect");
    if (engine::Transform* t = go->transform()->Find("Root/BG/btnCollect/None"))
        goNoneAd = t->gameObject();
    btnClose = Util::GetChildControl<engine::Button>(go, "Root/BG/btnClose");
    if (btnCollect)
        btnCollect->onClick.Add(engine::MakeHandler(this, &OfflineWindow::OnCollectClick));
    if (btnClose) btnClose->onClick.Add(engine::MakeHandler(this, &OfflineWindow::OnCloseClick));
}

void OfflineWindow::TryOpen() {
    // An offer still waiting is the one this absence gets: going away again while it shows
    // must not stack a second one on it.
    if (pending_ || hasOpen) return;
    TimeMgr* clock = TimeMgr::Instance();
    const engine::DateTime leave = clock->LeaveGameTime();
    // Never left (first start) or an absence already looked at (a second focus report).
    if (leave == TimeMgr::MaxDate() || (leaveSeen_ && leave == seenLeave_)) return;
    leaveSeen_ = true;
    seenLeave_ = leave;
    // Negative when the phone's clock was set back: no offer. Set forward by years, the hour's
    // cap holds.
    const double away = clock->AwayTime().TotalSeconds();
    if (!(away >= MinAwaySeconds)) return;
    reward = std::min(away, MaxAwaySeconds) *
             static_cast<double>(GameMgr::Instance()->GetEarnPerSec()) *
             static_cast<double>(IncomeShare);
    if (!(reward >= MinReward)) return;
    pending_ = true;
    if (openTimer_) openTimer_->Cancel();
    openTimer_ = std::make_shared<Timer>(OpenDelay, [this] {
        if (pending_) Offer(reward);
    });
    TimerUpdate::Instance()->AddTimer(openTimer_);
}

void OfflineWindow::Offer(double coins) {
    reward = coins;
    pending_ = true;
    WindowMgr::Instance()->OpenWindow<OfflineWindow>();
    if (txtGet) txtGet->SetText(ToolMgr::GetCoinString(reward));
    // A window that cannot show pays at once rather than holding the offer for ever.
    if (!hasOpen) Collect(1);
}

void OfflineWindow::OnPreOpen() {
    RefreshNoneAd();
}

void OfflineWindow::OnOpen() {
    RefreshNoneAd();
}

void OfflineWindow::OnPreClose() {
    // However the window goes (its close button, or the level's dialogs closed at once), what
    // is still owed is the single amount.
    Collect(1);
}

void OfflineWindow::InitMsg() {
    if (listening_) return;
    listening_ = true;
    Send::RegisterMsg(SendType::RewardAdLoad,
                      engine::MakeHandler(this, &OfflineWindow::OnRewardAdLoad));
}

void OfflineWindow::ClearMsg() {
    if (!listening_) return;
    listening_ = false;
    if (Send::HasInstance())
        Send::UnregisterMsg(SendType::RewardAdLoad,
                            engine::MakeHandler(this, &OfflineWindow::OnRewardAdLoad));
}

void OfflineWindow::Update() {
    if (hasOpen) RefreshNoneAd();
}

void OfflineWindow::OnRewardAdLoad(const MsgArgs&) {
    RefreshNoneAd();
}

void OfflineWindow::RefreshNoneAd() {
    SetShown(goNoneAd, !AdManager::Instance()->IsRewardADReady());
}

void OfflineWindow::OnCollectClick() {
    if (!hasOpen || !pending_) return;
    AdManager::Instance()->ShowRewardAD("Offline", [this] { Success(); });
}

void OfflineWindow::Success() {
    Collect(2);
    if (hasOpen) CloseWindow();
}

void OfflineWindow::OnCloseClick() {
    CloseWindow();  // pays the single amount as it closes
}

void OfflineWindow::Collect(int times) {
    if (!pending_) return;
    pending_ = false;
    MainWindow::Instance()->AddCoinReward(reward * times);
}

}  // namespace game
