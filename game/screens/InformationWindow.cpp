/*
 * Shows one entry of the information table and pays its reward, directly or multiplied by
 * VideoTimes for a video. Open copies the reward into type_ and count_, then chooses labels, icons
 * and buttons from the type. The OK, collect and video buttons all end in Collect, which compares
 * the opening's number with the last paid one so that an opening pays once. Closing a diamond
 * entry also schedules an interstitial ad.
 */
#include "game/screens/InformationWindow.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/core/Timer.h"
#include "game/core/TimerUpdate.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/economy/GameMgr.h"
#include "game/economy/RewardData.h"
#include "game/economy/RewardMgr.h"
#include "game/refdata/RefInformation.h"
#include "game/ui/WindowMgr.h"

namespace game {
namespace {

void SetShown(engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

void SetShown(engine::Component* c, bool shown) {
    if (c) SetShown(c->gameObject(), shown);
}

// `root` is used unchecked and must exist; a missing child gives nullptr, and the part is then
// left alone.
engine::GameObject* Child(engine::GameObject* root, const char* path) {
    engine::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

}  // namespace

void InformationWindow::InitCtrl() {
    engine::GameObject* go = gameObject();
    txtTittle = Util::GetChildControl<engine::Text>(go, "Root/BG/title");
    txtContent = Util::GetChildControl<engine::Text>(go, "Root/BG/txtContent");
    btnOk = Util::GetChildControl<engine::Button>(go, "Root/BG/btnHire");
    txtBtn = Util::GetChildControl<engine::Text>(go, "Root/BG/btnHire/txtCount");
    goCoin = Child(go, "Root/BG/coin");
    txtCoin = Util::GetChildControl<engine::Text>(go, "Root/BG/coin/txtCount");
    goDiamond = Child(go, "Root/BG/Diamond");
    txtDiamond = Util::GetChildControl<engine::Text>(go, "Root/BG/Diamond/txtCount");
    goIconTip = Child(go, "Root/BG/Icons/tip");
    goIconCoin = Child(go, "Root/BG/Icons/coin");
    goIconDiamond = Child(go, "Root/BG/Icons/diamond");
    goIconGet = Child(go, "Root/BG/Icons/get");
    goIconSpeed = Child(go, "Root/BG/Icons/speed");
    btnCollect = Util::GetChildControl<engine::Button>(go, "Root/BG/btnCollect");
    btnAd = Util::GetChildControl<engine::Button>(go, "Root/BG/btnADCollect");
    imgAdIcon = Util::GetChildControl<engine::Image>(go, "Root/BG/btnADCollect/icon (1)");
    txtAdCount = Util::GetChildControl<engine::Text>(go, "Root/BG/btnADCollect/txtCount (1)");
    goNoneAd = Child(go, "Root/BG/btnADCollect/None");
    if (btnOk) btnOk->onClick.Add(engine::MakeHandler(this, &InformationWindow::OnOkClick));
    if (btnCollect)
        btnCollect->onClick.Add(engine::MakeHandler(this, &InformationWindow::OnCollectClick));
    if (btnAd) btnAd->onClick.Add(engine::MakeHandler(this, &InformationWindow::OnAdClick));
}

void InformationWindow::Open(const RefInformation* data) {
    // A tip button may hold no entry, so null leaves the window closed and the previous entry in
    // place.
    if (!data) return;
    information = data;
    WindowMgr::Instance()->OpenWindow<InformationWindow>();
    // The entry's reward, fixed for this open: the table is not read again at payment.
    type_ = data->RewardType;
    count_ = data->RewardCount;
    if (txtTittle) Util::SetText(txtTittle, data->Tittle);
    if (txtContent) Util::SetText(txtContent, data->Content);
    if (txtBtn) Util::SetText(txtBtn, data->BtnTip);
    if (type_ == RewardType::Diamond) {
        if (imgAdIcon) imgAdIcon->SetSprite(ObjectPool::GetSprite("UI", "diamond_11"));
        if (txtDiamond) txtDiamond->SetText(std::to_string(count_));
        if (txtAdCount) txtAdCount->SetText(std::to_string(count_ * VideoTimes));
    } else if (type_ == RewardType::AddCoin) {
        // For coins the count is multiplied by the income per second: 60 at 10 coins per second
        // shows 600, and the video label shows that times VideoTimes.
        const double perSec = GameMgr::Instance()->GetEarnPerSec();
        if (imgAdIcon) imgAdIcon->SetSprite(ObjectPool::GetSprite("UI", "coin_02"));
        if (txtCoin) txtCoin->SetText(ToolMgr::GetCoinString(perSec * count_));
        if (txtAdCount) txtAdCount->SetText(ToolMgr::GetCoinString(perSec * count_ * VideoTimes));
    }
    // Coin entries offer the choice between plain collect and video; every other type gets the
    // single OK button instead.
    const bool coins = type_ == RewardType::AddCoin;
    SetShown(goCoin, coins);
    SetShown(goIconCoin, coins);
    SetShown(goDiamond, type_ == RewardType::Diamond);
    SetShown(goIconDiamond, type_ == RewardType::Diamond);
    SetShown(goIconTip, type_ == RewardType::None);
    SetShown(goIconGet, type_ == RewardType::DoubleGet);
    SetShown(goIconSpeed, type_ == RewardType::DoubleSpeed);
    SetShown(btnCollect, coins);
    SetShown(btnAd, coins);
    SetShown(btnOk, !coins);
}

void InformationWindow::OnPreOpen() {
    // Gives each opening its own number, which Collect later compares with paid_.
    ++shown_;
}

void InformationWindow::OnOpen() {
    RefreshNoneAd();
}

// type_ still holds the closed entry's type here. The timer's action captures nothing from the
// window, so it does not matter what the window shows when the delay ends.
void InformationWindow::OnClose() {
    BaseWindow::OnClose();
    if (type_ == RewardType::Diamond)
        TimerUpdate::Instance()->AddTimer(std::make_shared<Timer>(
            InterstitialDelay, [] { AdManager::Instance()->ShowInterstitialAD(); }));
}

void InformationWindow::InitMsg() {
    // Guards against a second registration, which ClearMsg, running its body once per
    // registration, would not undo.
    if (listening_) return;
    listening_ = true;
    Send::RegisterMsg(SendType::RewardAdLoad,
                      engine::MakeHandler(this, &InformationWindow::OnRewardAdLoad));
}

void InformationWindow::ClearMsg() {
    if (!listening_) return;
    listening_ = false;
    if (Send::HasInstance())
        Send::UnregisterMsg(SendType::RewardAdLoad,
                            engine::MakeHandler(this, &InformationWindow::OnRewardAdLoad));
}

void InformationWindow::Update() {
    // Polled each frame so the cover also follows changes in readiness that come without a
    // RewardAdLoad message.
    if (hasOpen) RefreshNoneAd();
}

void InformationWindow::OnRewardAdLoad(const MsgArgs&) {
    RefreshNoneAd();
}

void InformationWindow::RefreshNoneAd() {
    SetShown(goNoneAd, !AdManager::Instance()->IsRewardADReady());
}

void InformationWindow::OnOkClick() {
    if (!hasOpen) return;
    // An entry without a reward has nothing to pay, and Collect would log an error for it, so it
    // is only closed.
    if (type_ == RewardType::None)
        CloseWindow();
    else
        Collect(shown_, 1);
}

void InformationWindow::OnCollectClick() {
    if (hasOpen) Collect(shown_, 1);
}

void InformationWindow::OnAdClick() {
    // The number is captured at the tap, so the callback still refers to this opening if the
    // window has closed or reopened by the time the video ends.
    if (!hasOpen || paid_ == shown_) return;
    AdManager::Instance()->ShowRewardAD("Box",
                                        [this, shown = shown_] { Collect(shown, VideoTimes); });
}

void InformationWindow::Collect(int shown, int times) {
    // With paid_ at 2, a repeated call for opening 2 or a late one for 1 pays nothing, while 3
    // goes through. This also settles a plain collect followed by a video callback for the same
    // opening.
    if (paid_ >= shown) return;
    paid_ = shown;
    if (RewardData* data = RewardMgr::Instance()->GetRewardData(type_))
        data->AddReward(static_cast<double>(times) * count_);
    else
        engine::Log::Error("InformationWindow: no reward of type " + std::string(EnumName(type_)));
    // Closes only the opening that was paid; one opened later stays on screen.
    if (hasOpen && shown == shown_) CloseWindow();
}

}  // namespace game
