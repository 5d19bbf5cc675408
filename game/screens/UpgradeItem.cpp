/*
 * Draws one upgrade as a row with two ways to raise it, a paid button and an ad button. Init binds
 * the row to its data, Enter starts listening to the balances and to ad loading and draws the row,
 * and Close stops that listening. The level-up listener has a longer life: it stays from Init
 * until the row is bound again or destroyed. shownLevel_, shownCost_ and shownFree_ remember what
 * is on screen, so a balance change usually repaints only the cover. Init must come before Enter,
 * which does nothing without data.
 */
#include "game/screens/UpgradeItem.h"

#include <cctype>

#include "engine/core/Mathf.h"
#include "engine/ui/Button.h"
#include "game/ads/AdManager.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/core/UtilityText.h"
#include "game/economy/GameMgr.h"
#include "game/economy/UpgradeData.h"
#include "game/persistence/LocalBindDoubleValue.h"
#include "game/persistence/LocalBindIntValue.h"
#include "game/refdata/RefLanguage.h"
#include "game/screens/DialogParts.h"

namespace game {

using namespace dialog_parts;
using Text = Utility::Text;

namespace {
// Changes only the letters a to z, so 'b' becomes 'B', while the bytes of accented or Chinese
// characters in UTF-8 lie outside that range and pass through whole.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}
}  // namespace

// Decides the currency for the whole row: epic upgrades are paid in diamonds, the others in coins.
// The cost icon, the cost format, the balance compared and the listener that redraws all follow
// it. A row without data counts as not epic.
bool UpgradeItem::IsEpic() const {
    return upgradeData && upgradeData->RefData->UpgradeType == EnumUpgradeType::Epic;
}

void UpgradeItem::Init(UpgradeData* data) {
    // Taken off the old data before the pointer is replaced. Binding the same data again therefore
    // still leaves a single listener.
    if (upgradeData)
        upgradeData->OnLevelUp.Remove(engine::MakeHandler(this, &UpgradeItem::OnLevelUp));
    upgradeData = data;
    // Marks the row as not drawn, so the next RefreshData fills the labels even if the new upgrade
    // has the same level and cost as the last. The level mismatch is enough for that, so
    // shownCost_ needs no reset.
    shownLevel_ = shownFree_ = -1;
    engine::GameObject* go = gameObject();
    imgIcon = Util::GetChildControl<engine::Image>(go, "icon");
    imgFill = Util::GetChildControl<engine::Image>(go, "fillBg/fill");
    txtAdd = Util::GetChildControl<engine::Text>(go, "fillBg/Text");
    txtTittle = Util::GetChildControl<engine::Text>(go, "Text (1)");
    txtContent = Util::GetChildControl<engine::Text>(go, "Text (2)");
    txtLevel = Util::GetChildControl<engine::Text>(go, "Text");
    btnUpgrade = Util::GetChildControl<engine::Button>(go, "btnCollect");
    txtCost = Util::GetChildControl<engine::Text>(go, "btnCollect/txtCount");
    imgCostIcon = Util::GetChildControl<engine::Image>(go, "btnCollect/icon");
    goNone = Child(go, "btnCollect/None");
    btnAd = Util::GetChildControl<engine::Button>(go, "btnAdUpgrade");
    adNone = Child(go, "btnAdUpgrade/None");
    txtLevelCount = Util::GetChildControl<engine::Text>(go, "btnAdUpgrade/TxtLevelCount");
    // Init may run again on a row from the pool: one handler per button, whatever it held.
    if (btnUpgrade) {
        btnUpgrade->onClick.Remove(engine::MakeHandler(this, &UpgradeItem::OnBtnUpgrade));
        btnUpgrade->onClick.Add(engine::MakeHandler(this, &UpgradeItem::OnBtnUpgrade));
    }
    if (btnAd) {
        btnAd->onClick.Remove(engine::MakeHandler(this, &UpgradeItem::OnBtnAd));
        btnAd->onClick.Add(engine::MakeHandler(this, &UpgradeItem::OnBtnAd));
    }
    if (!data) return;
    data->OnLevelUp.Add(engine::MakeHandler(this, &UpgradeItem::OnLevelUp));
    // IsEpic reads upgradeData, so this has to follow the assignment above.
    SetSprite(imgCostIcon, ObjectPool::GetSprite("UI", IsEpic() ? "diamond_11" : "coin_02"));
}

void UpgradeItem::Enter() {
    if (!upgradeData) return;
    // Guards only the subscriptions: a repeated Enter adds no second listener but still redraws
    // the row below.
    if (!entered_) {
        entered_ = true;
        GameMgr* gm = GameMgr::Instance();
        gm->Coin->AddListener(engine::MakeHandler(this, &UpgradeItem::OnCoinChange));
        gm->Diamond->AddListener(engine::MakeHandler(this, &UpgradeItem::OnDiamondChange));
        Send::RegisterMsg(SendType::RewardAdLoad,
                          engine::MakeHandler(this, &UpgradeItem::OnRewardAdLoad));
    }
    RefreshData();
    RefreshAdBtn();
}

void UpgradeItem::Close() {
    if (!entered_) return;
    entered_ = false;
    // At teardown the managers may be gone before the row, so each is checked before a listener is
    // removed from it. The flag is already cleared by then, and a later Close returns at once.
    if (GameMgr::HasInstance()) {
        GameMgr* gm = GameMgr::Instance();
        if (gm->Coin)
            gm->Coin->RemoveListener(engine::MakeHandler(this, &UpgradeItem::OnCoinChange));
        if (gm->Diamond)
            gm->Diamond->RemoveListener(engine::MakeHandler(this, &UpgradeItem::OnDiamondChange));
    }
    if (Send::HasInstance())
        Send::UnregisterMsg(SendType::RewardAdLoad,
                            engine::MakeHandler(this, &UpgradeItem::OnRewardAdLoad));
}

void UpgradeItem::OnDestroy() {
    Close();
    // Close leaves this listener alone, so it is removed here; otherwise the data would go on
    // calling a destroyed row.
    if (upgradeData)
        upgradeData->OnLevelUp.Remove(engine::MakeHandler(this, &UpgradeItem::OnLevelUp));
    upgradeData = nullptr;
}

void UpgradeItem::RefreshData() {
    if (!upgradeData) return;
    const RefUpgradeData& ref = *upgradeData->RefData;
    const int level = upgradeData->Level();
    const double cost = upgradeData->GetCost(level);
    // Balances can change often, while these labels depend on the level and the cost. The cost is
    // compared as well, so a new price at an unchanged level is still drawn.
    if (level != shownLevel_ || cost != shownCost_) {
        shownLevel_ = level;
        shownCost_ = cost;
        SetSprite(imgIcon, ObjectPool::GetSprite("提升", ref.Icon));
        // Level 5 of 20 fills a quarter of the bar. A maximum of 0 or less shows a full bar
        // instead of dividing by it, and a level past the maximum is held at 1.
        SetFill(imgFill,
                engine::Mathf::Clamp01(ref.MaxLevel > 0 ? static_cast<float>(level) /
                                                              static_cast<float>(ref.MaxLevel)
                                                        : 1.0f));
        SetLabel(txtTittle, Upper(ref.Tittle));
        SetLabel(txtContent, ref.Content);
        // The total over all levels, not the next step: 0.05 per level at level 3 gives 0.15,
        // shown as about 15 with a percent sign when UsePercent is set, or as 0.15 without it.
        const float gain = ref.GainPerLevel * static_cast<float>(level);
        SetLabel(txtAdd, ref.UsePercent
                             ? Text::Format(RefLanguage::GetValue("+{0}%"), gain * 100.0f)
                             : Text::Format(RefLanguage::GetValue("+{0}"), gain));
        SetLabel(txtLevel, Text::Format(RefLanguage::GetValue("等级 {0}"), level));
        // From the maximum level on there is no next price to show, so the text for the level cap
        // takes its place.
        if (level < ref.MaxLevel)
            SetLabel(txtCost, IsEpic() ? Text::Format("{0}", cost) : ToolMgr::GetCoinString(cost));
        else
            SetLabel(txtCost, RefLanguage::GetValue("等级.上限"));
    }
    // Worked out on every call, outside the check above, because the balance moves while level and
    // cost stay the same. Diamonds are widened to double to compare with the cost.
    const double balance = IsEpic() ? static_cast<double>(GameMgr::Instance()->Diamond->Value())
                                    : GameMgr::Instance()->Coin->Value();
    // At the maximum nothing more can be bought, whatever the balance: the button stays covered.
    SetShown(goNone, balance < cost || level >= ref.MaxLevel);
}

void UpgradeItem::RefreshAdBtn() {
    if (!upgradeData) return;
    const bool shown = AdManager::Instance()->IsRewardADReady() && upgradeData->CanLevelUpByAd();
    SetShown(btnAd, shown);
    if (!shown) return;
    // Stored in the member because SuccessAd grants this number: what the player gets is the count
    // last refreshed for the label. While the button is hidden the count is left as it was.
    freeLevelUpCount = upgradeData->GetFreeUpgradeLevel();
    if (freeLevelUpCount == shownFree_) return;
    shownFree_ = freeLevelUpCount;
    SetLabel(txtLevelCount, Text::Format(RefLanguage::GetValue("等级 +{0}"), freeLevelUpCount));
}

void UpgradeItem::OnBtnUpgrade() {
    // Nothing is redrawn here; the row follows through OnLevelUp and the balance listeners.
    if (upgradeData) upgradeData->TryLevelUp();
}

void UpgradeItem::OnBtnAd() {
    // The levels are granted only in the callback, not at the click.
    AdManager::Instance()->ShowRewardAD("FreeUpgrade", [this] { SuccessAd(); });
}

void UpgradeItem::SuccessAd() {
    // The row may have been bound to null data while the ad was running.
    if (!upgradeData) return;
    upgradeData->LevelUp(freeLevelUpCount);
    // OnLevelUp redraws the level and cost but not the ad button, whose count and visibility can
    // differ at the new level.
    RefreshAdBtn();
}

void UpgradeItem::OnCoinChange(double) {
    // Each entered row listens to both balances, and this drops the one it does not pay with.
    // OnDiamondChange does the reverse.
    if (IsEpic()) return;
    RefreshData();
    RefreshAdBtn();
}

void UpgradeItem::OnDiamondChange(int) {
    if (!IsEpic()) return;
    RefreshData();
    RefreshAdBtn();
}

void UpgradeItem::OnLevelUp(int) {
    RefreshData();
}

void UpgradeItem::OnRewardAdLoad(const MsgArgs&) {
    RefreshAdBtn();
}

}  // namespace game
