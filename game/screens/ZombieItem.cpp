/*
 * Runs one special zombie row, which moves between locked and unlocked as its data changes. Init
 * finds the controls and binds the data, Enter subscribes to coins, game level, unlock state and
 * messages, and Close undoes exactly those subscriptions. Nearly every event ends in RefreshData,
 * which sets the texts and the buttons for the current state, or in RefreshAdBtn, which handles
 * the unlock video and its counter. The level subscription is separate: it lasts from Init to
 * OnDestroy, so a closed row still takes in level changes.
 */
#include "game/screens/ZombieItem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/ui/Button.h"
#include "game/ads/AdManager.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/core/UtilityText.h"
#include "game/economy/GameMgr.h"
#include "game/persistence/LocalBindDoubleValue.h"
#include "game/persistence/LocalBindIntValue.h"
#include "game/refdata/RefLanguage.h"
#include "game/screens/DialogParts.h"
#include "game/zombies/CorpseData.h"

namespace game {

using namespace dialog_parts;
using Text = Utility::Text;

namespace {
// Seconds of income one unlock video takes off the price.
constexpr double AdIncomeSeconds = 240.0;

// Removing the handler first keeps a single copy when Init runs again on the same row; otherwise
// one click would act twice.
void Attach(engine::Button* b, const engine::Handler<>& h) {
    if (!b) return;
    b->onClick.Remove(h);
    b->onClick.Add(h);
}
}  // namespace

void SpecialZombieItem::Init(CorpseData* d) {
    // Must come before data is replaced, since the old subscription can only be reached through
    // the old pointer.
    if (data) data->OnLevelUp.Remove(engine::MakeHandler(this, &SpecialZombieItem::OnLevelUp));
    data = d;
    // Forces the next refresh to write its texts for the new data. The shown costs need no reset,
    // because a differing level alone rewrites their whole group.
    shownLevel_ = shownFree_ = shownAdCount_ = shownAdMax_ = -1;
    engine::GameObject* go = gameObject();
    imgIcon = Util::GetChildControl<engine::Image>(go, "BG/icon");
    txtTittle = Util::GetChildControl<engine::Text>(go, "BG/Tittle");
    txtContent = Util::GetChildControl<engine::Text>(go, "BG/Content");
    txtLevel = Util::GetChildControl<engine::Text>(go, "BG/Lv");
    imgFill = Util::GetChildControl<engine::Image>(go, "BG/fillBg/fill");
    txtAttribute = Util::GetChildControl<engine::Text>(go, "BG/Attribute");
    txtProbability = Util::GetChildControl<engine::Text>(go, "BG/Probability");
    btnUpgrade = Util::GetChildControl<engine::Button>(go, "BG/btnCollect");
    txtCost = Util::GetChildControl<engine::Text>(go, "BG/btnCollect/txtCount");
    goNone = Child(go, "BG/btnCollect/None");
    btnAdUpgrade = Util::GetChildControl<engine::Button>(go, "BG/btnAD");
    txtLevelCount = Util::GetChildControl<engine::Text>(go, "BG/btnAD/LevelCount");
    goCanUse = Child(go, "unactive");
    txtUnlockLevel = Util::GetChildControl<engine::Text>(go, "unactive/Text");
    goLock = Child(go, "lock");
    btnUnlock = Util::GetChildControl<engine::Button>(go, "lock/btnUnlock");
    txtUnlockCost = Util::GetChildControl<engine::Text>(go, "lock/btnUnlock/txtCount");
    goUnlockNone = Child(go, "lock/btnUnlock/None");
    btnAdUnlock = Util::GetChildControl<engine::Button>(go, "lock/btnUnlockAd");
    txtAdCount = Util::GetChildControl<engine::Text>(go, "lock/btnUnlockAd/txtCount");
    Attach(btnUpgrade, engine::MakeHandler(this, &SpecialZombieItem::OnBtnUpgrade));
    Attach(btnUnlock, engine::MakeHandler(this, &SpecialZombieItem::OnBtnUnlock));
    Attach(btnAdUpgrade, engine::MakeHandler(this, &SpecialZombieItem::OnBtnAdUpgrade));
    Attach(btnAdUnlock, engine::MakeHandler(this, &SpecialZombieItem::OnBtnAdUnlock));
    // A row without data keeps its controls and button handlers, but the refreshes and Enter
    // return early.
    if (!data) return;
    data->OnLevelUp.Add(engine::MakeHandler(this, &SpecialZombieItem::OnLevelUp));
    SetSprite(imgIcon, ObjectPool::GetSprite("UI", data->RefData->Icon));
    SetLabel(txtTittle, data->RefData->Tittle);
    SetLabel(txtContent, data->RefData->Content);
}

void SpecialZombieItem::Enter() {
    if (!data) return;
    // A second Enter without a Close subscribes nothing twice, yet still refreshes the row and
    // restarts the video counter.
    if (!entered_) {
        entered_ = true;
        GameMgr* gm = GameMgr::Instance();
        gm->Coin->AddListener(engine::MakeHandler(this, &SpecialZombieItem::OnCoinChange));
        gm->Level->AddListener(engine::MakeHandler(this, &SpecialZombieItem::OnGameLevelChange));
        data->IsUnlock.AddListener(engine::MakeHandler(this, &SpecialZombieItem::OnUnlockChange));
        Send::RegisterMsg(SendType::RewardAdLoad,
                          engine::MakeHandler(this, &SpecialZombieItem::OnAdMsg));
        Send::RegisterMsg(SendType::CorpseUnlock,
                          engine::MakeHandler(this, &SpecialZombieItem::OnAdMsg));
    }
    RefreshData();
    adCount_ = 0;
    if (!data->IsUnlock.Value()) {
        // The floor of 1 keeps the division below valid while income is zero.
        const double perVideo = std::max(
            static_cast<double>(GameMgr::Instance()->GetEarnPerSec()) * AdIncomeSeconds, 1.0);
        // Rounded up so that a remainder costs a whole video: at 10 coins a second a video is
        // worth 2400, so a price of 6000 gives 2.5 and becomes 3.
        const double needed = std::ceil(data->UnlockCost.Value() / perVideo);
        // Clamped as a double first: a huge price must not overflow the int.
        adMaxCount =
            static_cast<int>(std::clamp(needed, 1.0, static_cast<double>(CorpseData::MaxAdCount)));
    }
    // Comes last because the counter text shows both adCount_ and adMaxCount, which were set just
    // above.
    RefreshAdBtn();
}

void SpecialZombieItem::Close() {
    if (!entered_) return;
    entered_ = false;
    // Close also runs from OnDestroy, when the managers may be gone already, so each one is
    // checked before it is used.
    if (GameMgr::HasInstance()) {
        GameMgr* gm = GameMgr::Instance();
        if (gm->Coin)
            gm->Coin->RemoveListener(engine::MakeHandler(this, &SpecialZombieItem::OnCoinChange));
        if (gm->Level)
            gm->Level->RemoveListener(
                engine::MakeHandler(this, &SpecialZombieItem::OnGameLevelChange));
    }
    if (data)
        data->IsUnlock.RemoveListener(
            engine::MakeHandler(this, &SpecialZombieItem::OnUnlockChange));
    if (Send::HasInstance()) {
        Send::UnregisterMsg(SendType::RewardAdLoad,
                            engine::MakeHandler(this, &SpecialZombieItem::OnAdMsg));
        Send::UnregisterMsg(SendType::CorpseUnlock,
                            engine::MakeHandler(this, &SpecialZombieItem::OnAdMsg));
    }
}

void SpecialZombieItem::OnDestroy() {
    // Close needs data to unsubscribe from IsUnlock, so the pointer is cleared only at the end.
    Close();
    if (data) data->OnLevelUp.Remove(engine::MakeHandler(this, &SpecialZombieItem::OnLevelUp));
    data = nullptr;
}

// Compares before writing texts but sets the visibility of the buttons and covers on each call,
// because coins and video loading can change those while level and prices stay the same.
void SpecialZombieItem::RefreshData() {
    if (!data) return;
    const RefCorpse& ref = *data->RefData;
    const int level = data->Level();
    const double coin = GameMgr::Instance()->Coin->Value();
    const double cost = data->GetCost();
    const double unlockCost = data->UnlockCost.Value();
    // The attribute and probability texts belong to this group too, so they rely on the level or
    // one of the prices changing along with them.
    if (level != shownLevel_ || cost != shownCost_ || unlockCost != shownUnlockCost_) {
        shownLevel_ = level;
        shownCost_ = cost;
        shownUnlockCost_ = unlockCost;
        SetLabel(txtLevel, Text::Format(RefLanguage::GetValue("等级 {0}"), level));
        SetLabel(txtCost, data->IsMaxLevel() ? RefLanguage::GetValue("最大值")
                                             : ToolMgr::GetCoinString(cost));
        SetLabel(txtUnlockLevel,
                 Text::Format(RefLanguage::GetValue("等级{0} 解锁"), ref.UnlockLevel));
        SetLabel(txtUnlockCost, ToolMgr::GetCoinString(unlockCost));
        // The casts matter: level 4 of 10 fills 0.4, where integer division would give 0. A
        // maximum of zero or less shows a full bar instead of dividing by it.
        SetFill(imgFill,
                engine::Mathf::Clamp01(ref.MaxLevel > 0 ? static_cast<float>(level) /
                                                              static_cast<float>(ref.MaxLevel)
                                                        : 1.0f));
        SetLabel(txtAttribute, data->GetSpecialDec());
        SetLabel(txtProbability,
                 Text::Format(RefLanguage::GetValue("概率 +{0:p0}"), data->GetAppearRate()));
    }
    // Having exactly the price is enough, so the cover goes away when coin equals cost; at the
    // maximum level it stays whatever the balance.
    SetShown(goNone, coin < cost || data->IsMaxLevel());
    const bool unlocked = data->IsUnlock.Value();
    SetShown(goCanUse, !data->CanUse());
    SetShown(btnUpgrade, unlocked);
    SetShown(goLock, !unlocked);
    // A locked row ends here, so the upgrade video must be hidden explicitly or it would stay from
    // an earlier state.
    if (!unlocked) {
        SetShown(goUnlockNone, !data->CanUnlockByCoin());
        SetShown(btnAdUpgrade, false);
        return;
    }
    const bool video = data->CanLevelUpByAd() && AdManager::Instance()->IsRewardADReady();
    SetShown(btnAdUpgrade, video);
    if (!video) return;
    // Stored before the comparison because AdUpgradeSuccess grants this field. While the video
    // button is hidden the field keeps its last value.
    freeLevelUpCount = data->GetFreeUpgradeLevel();
    if (freeLevelUpCount == shownFree_) return;
    shownFree_ = freeLevelUpCount;
    SetLabel(txtLevelCount, Text::Format(RefLanguage::GetValue("等级 +{0}"), freeLevelUpCount));
}

void SpecialZombieItem::RefreshAdBtn() {
    if (!data) return;
    // Visibility is set before the early return below, which spares only the counter text.
    SetShown(btnAdUnlock, data->CanUnlockByAd() && AdManager::Instance()->IsRewardADReady());
    if (adCount_ == shownAdCount_ && adMaxCount == shownAdMax_) return;
    shownAdCount_ = adCount_;
    shownAdMax_ = adMaxCount;
    SetLabel(txtAdCount, Text::Format("{0}/{1}", adCount_, adMaxCount));
}

// Redraws nothing itself; the row learns of a new level through its OnLevelUp subscription.
void SpecialZombieItem::OnBtnUpgrade() {
    if (data) data->TryLevelUp();
}

void SpecialZombieItem::OnBtnUnlock() {
    if (data && data->TryUnlock()) RefreshData();
}

void SpecialZombieItem::OnBtnAdUpgrade() {
    AdManager::Instance()->ShowRewardAD("LevelUpSpecial", [this] { AdUpgradeSuccess(); });
}

void SpecialZombieItem::OnBtnAdUnlock() {
    AdManager::Instance()->ShowRewardAD("UnlockSpecial", [this] { AdUnlockSuccess(); });
}

void SpecialZombieItem::AdUpgradeSuccess() {
    // The count is read when the reward arrives, not when the button was pressed, so a refresh in
    // between changes what is granted.
    if (data) data->LevelUp(freeLevelUpCount);
}

void SpecialZombieItem::AdUnlockSuccess() {
    if (!data) return;
    data->TryUnlockByAd(adCount_ >= adMaxCount);
    ++adCount_;
    RefreshAdBtn();
}

// Also brings the upgrade video button up to date, as RefreshData asks again whether a video is
// ready.
void SpecialZombieItem::OnCoinChange(double) {
    RefreshData();
    RefreshAdBtn();
}

void SpecialZombieItem::OnGameLevelChange(int) {
    RefreshData();
}

void SpecialZombieItem::OnUnlockChange(bool) {
    RefreshData();
}

void SpecialZombieItem::OnLevelUp(CorpseData*) {
    RefreshData();
}

// Serves both RewardAdLoad and CorpseUnlock and ignores the arguments. It checks the unlock video
// only; the upgrade video button waits for the next RefreshData.
void SpecialZombieItem::OnAdMsg(const MsgArgs&) {
    RefreshAdBtn();
}

}  // namespace game
