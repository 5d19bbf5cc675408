// The shop from its shipped templates over the real game, played through its buttons: buying a
// level, the maximum, the video button that shows only when coins fall short, the tabs, and
// videos that are closed early or tapped twice.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ToolMgr.h"
#include "game/economy/GameMgr.h"
#include "game/economy/UpgradeData.h"
#include "game/economy/UpgradeMgr.h"
#include "game/persistence/LocalBindDoubleValue.h"
#include "game/persistence/LocalBindIntValue.h"
#include "game/screens/UpgradeItem.h"
#include "game/screens/UpgradeWindow.h"
#include "tests/game/screens/DialogFixture.h"

using game::UpgradeItem;
using game::UpgradeWindow;

namespace {

class UpgradeDialog : public dialog_test::DialogFixture {
protected:
    UpgradeWindow* Open() {
        OpenFromMain("Root/BG/BtnShop");
        UpgradeWindow* w = UpgradeWindow::Instance();
        EXPECT_TRUE(w && w->hasOpen);
        return w;
    }
    // The row of the upgrade with this table index.
    static UpgradeItem* Row(UpgradeWindow* w, int index) {
        for (UpgradeItem* item : w->itemList)
            if (item->upgradeData->RefData->Index == index) return item;
        return nullptr;
    }
    static void SetCoin(double c) { Game()->Coin->SetValue(c); }
    static bool Shown(const engine::Component* c) { return c->gameObject()->activeInHierarchy(); }
};

TEST_F(UpgradeDialog, ListsEveryUpgradeButTheCapacityOnItsTabInTableOrder) {
    Start();
    UpgradeWindow* w = Open();
    const auto& all = game::UpgradeMgr::Instance()->UpgradeList;
    ASSERT_EQ(w->itemList.size(), all.size() - 1);
    std::size_t next = 0;
    for (const auto& data : all) {
        if (data->RefData->UpgradeItem == game::EnumUpgradeItem::GrowCapacity) continue;
        UpgradeItem* item = w->itemList[next++];
        EXPECT_EQ(item->upgradeData, data.get());
        const bool epic = data->RefData->UpgradeType == game::EnumUpgradeType::Epic;
        EXPECT_EQ(item->transform()->parent(), epic ? w->tranEpicContent : w->tranCommonContent);
        // Every icon and currency mark is one of ours.
        EXPECT_NE(item->imgIcon->sprite(), nullptr) << data->RefData->Icon;
        EXPECT_NE(item->imgCostIcon->sprite(), nullptr);
    }
    EXPECT_EQ(w->txtLevel->text(), "等级 1");
}

TEST_F(UpgradeDialog, ABuyTapPaysOneLevelAndTheRowShowsTheNextOne) {
    Start();
    UpgradeWindow* w = Open();
    UpgradeItem* life = Row(w, 0);
    game::UpgradeData* data = life->upgradeData;
    // Short of the price the button wears its cover, and a tap buys nothing.
    SetCoin(data->GetCost(0) - 1);
    Frames(1);
    EXPECT_TRUE(life->goNone->activeSelf());
    Tap(life->btnUpgrade);
    EXPECT_EQ(data->Level(), 0);
    EXPECT_EQ(Game()->Coin->Value(), data->GetCost(0) - 1);

    SetCoin(data->GetCost(0) + data->GetCost(1) - 0.5);
    Frames(1);
    ASSERT_TRUE(Tap(life->btnUpgrade));
    EXPECT_EQ(data->Level(), 1);
    EXPECT_DOUBLE_EQ(Game()->Coin->Value(), data->GetCost(1) - 0.5);
    EXPECT_EQ(life->txtLevel->text(), "等级 1");
    EXPECT_EQ(life->txtCost->text(), game::ToolMgr::GetCoinString(data->GetCost(1)));
    EXPECT_EQ(life->txtAdd->text(), "+10%");
    EXPECT_FLOAT_EQ(life->imgFill->fillAmount(), 1.0f / data->RefData->MaxLevel);
    EXPECT_TRUE(life->goNone->activeSelf());  // half a coin short of the next
}

TEST_F(UpgradeDialog, AtTheMaximumTheRowSaysSoWithAFullBarAndNoVideo) {
    Start();
    UpgradeWindow* w = Open();
    struct Case {
        int index;
        const char* gain;
    };
    for (Case c : {Case{0, "+500%"}, Case{5, "+5"}, Case{15, "+180"}}) {
        UpgradeItem* row = Row(w, c.index);
        row->upgradeData->LevelUp(row->upgradeData->RefData->MaxLevel);
        SetCoin(0);
        Game()->Diamond->SetValue(0);
        Frames(1);
        EXPECT_EQ(row->txtCost->text(), "等级.上限") << c.index;
        EXPECT_EQ(row->txtAdd->text(), c.gain) << c.index;
        EXPECT_FLOAT_EQ(row->imgFill->fillAmount(), 1.0f) << c.index;
        EXPECT_FALSE(Shown(row->btnAd)) << c.index;
    }
}

TEST_F(UpgradeDialog, TheVideoButtonShowsOnlyWhenCoinsFallShortAndAVideoIsLoaded) {
    for (bool videos : {true, false}) {
        Restart();
        Start(videos);
        UpgradeWindow* w = Open();
        UpgradeItem* attack = Row(w, 1);
        UpgradeItem* epic = Row(w, 10);
        SetCoin(attack->upgradeData->GetCost() + 1);
        Frames(1);
        EXPECT_FALSE(Shown(attack->btnAd));
        // Coins spent elsewhere: the row hears it.
        SetCoin(1);
        Frames(1);
        EXPECT_EQ(Shown(attack->btnAd), videos);
        if (videos) {
            EXPECT_EQ(attack->txtLevelCount->text(),
                      "等级 +" + std::to_string(attack->upgradeData->GetFreeUpgradeLevel()));
        }
        // Epic upgrades are never given for a video.
        Game()->Diamond->SetValue(0);
        Frames(1);
        EXPECT_FALSE(Shown(epic->btnAd));
    }
}

TEST_F(UpgradeDialog, EveryOpenShowsTheCommonTab) {
    Start();
    UpgradeWindow* w = Open();
    EXPECT_TRUE(w->goCommon->activeSelf());
    ASSERT_TRUE(Tap(w->btnEpic));
    EXPECT_TRUE(w->goEpic->activeSelf());
    EXPECT_FALSE(w->goCommon->activeSelf());
    // An epic row can be bought from its tab with diamonds.
    UpgradeItem* epic = Row(w, 10);
    Game()->Diamond->SetValue(static_cast<int>(epic->upgradeData->GetCost()));
    Frames(1);
    ASSERT_TRUE(Tap(epic->btnUpgrade));
    EXPECT_EQ(epic->upgradeData->Level(), 1);
    EXPECT_EQ(Game()->Diamond->Value(), 0);
    Close(w);
    Open();
    EXPECT_TRUE(w->goCommon->activeSelf());
    EXPECT_FALSE(w->goEpic->activeSelf());
}

TEST_F(UpgradeDialog, AVideoPaysItsLevelsOnceOnlyWhenWatchedToTheEnd) {
    Start();
    UpgradeWindow* w = Open();
    UpgradeItem* revenue = Row(w, 2);
    SetCoin(0);
    Frames(1);
    ASSERT_TRUE(Shown(revenue->btnAd));
    const int free = revenue->freeLevelUpCount;
    ASSERT_GE(free, 1);

    ASSERT_TRUE(Tap(revenue->btnAd));
    CloseEarly();
    EXPECT_EQ(revenue->upgradeData->Level(), 0);

    // Two taps as fast as a finger goes: one video, one payment.
    ASSERT_TRUE(Shown(revenue->btnAd));
    Net().settings().loadDelay = 1;
    ASSERT_TRUE(Tap(revenue->btnAd));
    Tap(revenue->btnAd);
    WatchToTheEnd();
    EXPECT_EQ(revenue->upgradeData->Level(), free);
    EXPECT_EQ(revenue->txtLevel->text(), "等级 " + std::to_string(free));
    // The button waits for the next video, and comes back with it.
    EXPECT_FALSE(Shown(revenue->btnAd));
    Seconds(1);
    EXPECT_TRUE(Shown(revenue->btnAd));
    Seconds(3);
    EXPECT_EQ(revenue->upgradeData->Level(), free);
}

TEST_F(UpgradeDialog, AClosedShopStopsFollowingTheBalances) {
    Start();
    UpgradeWindow* w = Open();
    UpgradeItem* life = Row(w, 0);
    Close(w);
    SetCoin(1e6);
    Frames(1);
    EXPECT_TRUE(life->goNone->activeSelf());  // as it was when the shop closed
    Open();
    EXPECT_FALSE(life->goNone->activeSelf());
}

}  // namespace
