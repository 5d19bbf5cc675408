// The zombie dialog and the new-zombie dialog from their shipped templates over the real game:
// the capacity row first, unlocking a type with coins or video by video, the counter that
// starts again at each open, and the dialog that stops the battle while it presents a new type.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ObjectPool.h"
#include "game/economy/GameMgr.h"
#include "game/economy/UpgradeData.h"
#include "game/persistence/LocalBindDoubleValue.h"
#include "game/persistence/LocalBindIntValue.h"
#include "game/screens/NewZombieWindow.h"
#include "game/screens/UpgradeItem.h"
#include "game/screens/ZombieItem.h"
#include "game/screens/ZombieWindow.h"
#include "game/zombies/CorpseData.h"
#include "game/zombies/CorpseMgr.h"
#include "tests/game/screens/DialogFixture.h"

using game::CorpseData;
using game::EnumCorpseType;
using game::NewZombieWindow;
using game::SpecialZombieItem;
using game::SpecialZombieWindow;

namespace {

// Plays the special-zombie list and the new-type dialog by taps, with prices and balances set
// directly so that each case is exact. Open enters through the main screen, Row finds the widget
// of a type and Type finds its data, which can be prepared before any window is open. Video prices
// are set as multiples of the current income, so Income has to fill the building first. The last
// test follows a new type from its unlocking to the dialog, which borrows a model from the object
// pool and holds the time scale at 0 until it is closed.
class ZombieDialogs : public dialog_test::DialogFixture {
protected:
    static SpecialZombieWindow* Open() {
        OpenFromMain("Root/BtnSpecial");
        SpecialZombieWindow* w = SpecialZombieWindow::Instance();
        EXPECT_TRUE(w && w->hasOpen);
        return w;
    }
    // Searches by type, so tests do not depend on the order of the rows. Null means that the type
    // has no row.
    static SpecialZombieItem* Row(SpecialZombieWindow* w, EnumCorpseType type) {
        for (SpecialZombieItem* item : w->itemList)
            if (item->data->RefData->CorpseType == type) return item;
        return nullptr;
    }
    static CorpseData* Type(EnumCorpseType type) {
        return game::CorpseMgr::Instance()->GetCorpseData(type);
    }
    // Looks at the whole chain of parents, so a button that is active itself but sits under a
    // hidden group counts as not shown.
    static bool Shown(const engine::Component* c) { return c->gameObject()->activeInHierarchy(); }
    // Zombies in the building, so that there is an income for the videos to count in.
    static float Income(int zombies) {
        for (int i = 0; i < zombies; ++i)
            EnterOne();
        // The rate is read only after a frame has run with the new zombies inside.
        Frames(1);
        return Game()->GetEarnPerSec();
    }
};

TEST_F(ZombieDialogs, TheCapacityRowComesFirstThenOneRowPerSpecialType) {
    Start();
    SpecialZombieWindow* w = Open();
    ASSERT_NE(w->capacityUpgradeItem, nullptr);
    EXPECT_EQ(w->tranContent->GetChild(0), w->capacityUpgradeItem->transform());
    EXPECT_EQ(w->capacityUpgradeItem->upgradeData->RefData->UpgradeItem,
              game::EnumUpgradeItem::GrowCapacity);
    const auto& all = game::CorpseMgr::Instance()->CorpseDataList;
    ASSERT_EQ(w->itemList.size(), all.size() - 1);
    // Two separate offsets of one meet here: the first entry of the type list has no row, and the
    // first child is the capacity row. So itemList[0] shows all[1] and is child 1.
    for (std::size_t i = 0; i < w->itemList.size(); ++i) {
        EXPECT_EQ(w->itemList[i]->data, all[i + 1].get());
        EXPECT_EQ(w->tranContent->GetChild(static_cast<int>(i) + 1), w->itemList[i]->transform());
        EXPECT_NE(w->itemList[i]->imgIcon->sprite(), nullptr) << all[i + 1]->RefData->Icon;
    }
    // A type beyond the game level is covered; the first ones are not.
    EXPECT_FALSE(Row(w, EnumCorpseType::Speed)->goCanUse->activeSelf());
    EXPECT_TRUE(Row(w, EnumCorpseType::Shield)->goCanUse->activeSelf());
    EXPECT_EQ(Row(w, EnumCorpseType::Shield)->txtUnlockLevel->text(), "等级2 解锁");
    // The capacity is bought from its row.
    game::UpgradeItem* capacity = w->capacityUpgradeItem;
    // Exactly the cost, with nothing over, has to be enough.
    Game()->Coin->SetValue(capacity->upgradeData->GetCost());
    Frames(1);
    ASSERT_TRUE(Tap(capacity->btnUpgrade));
    EXPECT_EQ(capacity->upgradeData->Level(), 1);
}

TEST_F(ZombieDialogs, AFingerDragsTheListToTheRowsBelowTheFold) {
    Start();
    SpecialZombieWindow* w = Open();
    auto screenRect = [](const engine::Component* c) {
        engine::Rect r;
        EXPECT_TRUE(c->gameObject()->GetComponent<engine::RectTransform>()->GetScreenRect(r));
        return r;
    };
    const engine::Rect list = screenRect(At(w, "Root/BG/Items/Scroll View")->transform());
    const SpecialZombieItem* last = w->itemList.back();
    // Screen y grows upward, so a smaller yMin is lower down. The last row has to start out below
    // the list, or the drags would show nothing.
    EXPECT_LT(screenRect(last).yMin(), list.yMin()) << "below the list's bottom edge";
    const float x = list.xMin() + list.width * 0.3f;
    // Each drag runs upward from 60 above the bottom edge to 60 below the top, so it covers the
    // list's height less 120. On a list 1000 high that is 880, and it is done twice to reach the
    // end.
    engine::EventSystem::current().DragAt({x, list.yMin() + 60}, {x, list.yMax() - 60}, 10);
    engine::EventSystem::current().DragAt({x, list.yMin() + 60}, {x, list.yMax() - 60}, 10);
    Seconds(1);
    const engine::Rect row = screenRect(last);
    // After a second to settle, the whole row has to lie inside the list, give or take one pixel.
    EXPECT_GE(row.yMin(), list.yMin() - 1);
    EXPECT_LE(row.yMax(), list.yMax() + 1);
}

TEST_F(ZombieDialogs, ATypeUnlockedWithCoinsShowsItsLevelButtons) {
    Start();
    SpecialZombieWindow* w = Open();
    SpecialZombieItem* speed = Row(w, EnumCorpseType::Speed);
    EXPECT_TRUE(speed->goLock->activeSelf());
    EXPECT_FALSE(Shown(speed->btnUpgrade));
    const double price = speed->data->UnlockCost.Value();
    // The 5 coins over the price serve twice: exactly 5 left shows that only the price was taken,
    // and they are too few for a level, which brings up the level video below.
    Game()->Coin->SetValue(price + 5);
    Frames(1);
    EXPECT_FALSE(speed->goUnlockNone->activeSelf());
    EXPECT_FALSE(Shown(speed->btnAdUnlock));  // the coins pay for it
    ASSERT_TRUE(Tap(speed->btnUnlock));
    EXPECT_TRUE(speed->data->IsUnlock.Value());
    EXPECT_DOUBLE_EQ(Game()->Coin->Value(), 5);
    EXPECT_FALSE(speed->goLock->activeSelf());
    EXPECT_TRUE(Shown(speed->btnUpgrade));
    // Now short of a level: the video gives several.
    EXPECT_TRUE(Shown(speed->btnAdUpgrade));
    EXPECT_EQ(speed->txtLevelCount->text(),
              "等级 +" + std::to_string(speed->data->GetFreeUpgradeLevel()));
}

TEST_F(ZombieDialogs, UnlockVideosAreCountedAndTheLastOnePlannedUnlocksWhateverIsLeft) {
    struct Case {
        float videosWorth;  // the unlock price in videos (four minutes of income each)
        const char* counter;
        int videosToUnlock;
    };
    // Each video takes one video's worth off the price. At 2.5, two leave 0.5 and the third
    // unlocks. At 5.0 the counter stops at 0/3 but four are needed: three leave 2, and the fourth
    // unlocks although it is worth only 1.
    for (Case c : {Case{0.5f, "0/1", 1}, Case{2.5f, "0/3", 3}, Case{5.0f, "0/3", 4}}) {
        Restart();
        Start();
        const float income = Income(6);
        ASSERT_GT(income, 0);
        CorpseData* highHp = Type(EnumCorpseType::HighHp);
        highHp->IsUnlock.SetValue(false);  // the save still has the case before
        Type(EnumCorpseType::Speed)->DoUnlock();
        game::LevelScene::CreateCount(EnumCorpseType::Speed)->SetValue(1);
        // 240 seconds of income are one video's worth, so the price can be set only once the
        // income is known.
        highHp->UnlockCost.SetValue(c.videosWorth * 240.0 * income);
        Game()->Coin->SetValue(0);
        SpecialZombieWindow* w = Open();
        SpecialZombieItem* row = Row(w, EnumCorpseType::HighHp);
        EXPECT_EQ(row->txtAdCount->text(), c.counter) << c.videosWorth;
        for (int v = 1; v <= c.videosToUnlock; ++v) {
            // Checked before each video, so an unlock that comes too early fails as surely as one
            // that comes too late.
            ASSERT_FALSE(highHp->IsUnlock.Value()) << c.videosWorth << " after " << v - 1;
            ASSERT_TRUE(Tap(row->btnAdUnlock)) << c.videosWorth << " video " << v;
            WatchToTheEnd();
        }
        EXPECT_TRUE(highHp->IsUnlock.Value()) << c.videosWorth;
        EXPECT_FALSE(row->goLock->activeSelf());
    }
}

TEST_F(ZombieDialogs, ReopeningStartsTheCounterAgainButKeepsTheLoweredPrice) {
    Start();
    const float income = Income(6);
    CorpseData* speed = Type(EnumCorpseType::Speed);
    speed->UnlockCost.SetValue(5.0 * 240.0 * income);
    Game()->Coin->SetValue(0);
    SpecialZombieWindow* w = Open();
    SpecialZombieItem* row = Row(w, EnumCorpseType::Speed);
    ASSERT_TRUE(Tap(row->btnAdUnlock));
    WatchToTheEnd();
    EXPECT_EQ(row->txtAdCount->text(), "1/3");
    // A video closed early counts nothing and takes nothing off.
    const double lowered = speed->UnlockCost.Value();
    // With an income of 2 per second the price goes from 2400 to 1920. The margin is a thousandth
    // of the price, since the income is a float.
    EXPECT_NEAR(lowered, 4.0 * 240.0 * income, 1e-3 * lowered);
    ASSERT_TRUE(Tap(row->btnAdUnlock));
    CloseEarly();
    EXPECT_EQ(row->txtAdCount->text(), "1/3");
    EXPECT_DOUBLE_EQ(speed->UnlockCost.Value(), lowered);

    Close(w);
    Open();
    // The row fetched before closing is read again, so these rows outlive a close. The price left
    // is worth four videos, which the counter again shows as 0/3.
    EXPECT_EQ(row->AdCount(), 0);
    EXPECT_EQ(row->txtAdCount->text(), "0/3");
    EXPECT_DOUBLE_EQ(speed->UnlockCost.Value(), lowered);
}

TEST_F(ZombieDialogs, TheFirstOfANewTypeStopsTheBattleUntilItsDialogIsClosed) {
    Start();
    Disarm();
    game::ObjectPool* pool = game::ObjectPool::Instance();
    // Unlocked before sending, because the zombie sent next has to be of this type.
    Type(EnumCorpseType::Speed)->DoUnlock();
    game::CommonCorpse* runner = Send(true);
    ASSERT_NE(runner, nullptr);
    ASSERT_EQ(runner->Data, Type(EnumCorpseType::Speed));
    Seconds(1.5f);
    NewZombieWindow* w = NewZombieWindow::Instance();
    ASSERT_TRUE(w->hasOpen);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    ASSERT_NE(w->commonCorpse, nullptr);
    engine::GameObject* model = w->commonCorpse->gameObject();
    EXPECT_EQ(model->transform()->parent(), w->tranRootDic.at("ZombieSpeed"));
    // The model is moved to the UI layer while the dialog shows it and has to be back on Default
    // once it is parked, or its next user would get it on the wrong layer.
    EXPECT_EQ(model->layer, engine::LayerMask::NameToLayer("UI"));
    EXPECT_EQ(w->txtContent->text(), Type(EnumCorpseType::Speed)->RefData->Content);
    EXPECT_EQ(w->txtAttribute->text(), Type(EnumCorpseType::Speed)->GetSpecialDec());

    // The battle stands still, the model idles on.
    const engine::Vector3 at = runner->transform()->position();
    // The animator sits on the model's first child, not on the model itself.
    auto* idle = model->transform()->GetChild(0)->gameObject()->GetComponent<engine::Animator>();
    const float idleFrom = idle->GetCurrentAnimatorStateInfo(0).normalizedTime;
    // Two seconds pass with the time scale at 0: the runner must not move, yet the model's idle
    // animation has to advance, so it cannot depend on scaled time.
    Seconds(2);
    EXPECT_EQ(runner->transform()->position(), at);
    EXPECT_TRUE(idle->GetCurrentAnimatorStateInfo(0).IsName("zombieIdle"));
    EXPECT_GT(idle->GetCurrentAnimatorStateInfo(0).normalizedTime, idleFrom);

    // Counted just before closing and under the model's own name, so that the one more found
    // afterwards is this model. It is parked and not destroyed, which is why its name and layer
    // can still be read.
    const int parked = pool->ParkedCount(model->name);
    ASSERT_TRUE(Tap(At(w, "Root/BG/btnHire")));
    Seconds(0.4f);
    EXPECT_FALSE(w->hasOpen);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(w->commonCorpse, nullptr);
    EXPECT_EQ(pool->ParkedCount(model->name), parked + 1);
    EXPECT_EQ(model->layer, engine::LayerMask::NameToLayer("Default"));
    Seconds(1);
    // Shows that the same zombie walks on, not merely that the time scale is back at 1.
    EXPECT_NE(runner->transform()->position(), at);
    // The second of the type is no news.
    Send(true);
    Seconds(1.5f);
    EXPECT_FALSE(w->hasOpen);
}

}  // namespace
